#pragma once
#ifdef __EMSCRIPTEN__
// A page has no threads to spare: the same worker on the page's own loop.
#include "page_worker.h"
namespace dy {
using SimWorker = PageWorker;
}
#else
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dy {

// One simulated SDK's own thread: it runs jobs (the SDK's callbacks) once their time has
// come. Its clock is moved on by the game thread, from the real time the game keeps, so a
// headless run (whose real time is stepped with the frames) is repeatable.
class SimWorker {
public:
    SimWorker();
    ~SimWorker();
    SimWorker(const SimWorker&) = delete;
    SimWorker& operator=(const SimWorker&) = delete;

    // Any thread: runs `job` on the worker `delay` seconds after the worker's present time.
    void after(double delay, std::function<void()> job);

    // Game thread: moves the clock on. With `settle`, waits (briefly, never for long) until
    // every job that is due has run, so what they post is there for this frame.
    void advanceTo(double now, bool settle);

    // Ends the thread; jobs not yet run are dropped.
    void stop();

private:
    struct Job {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    void run();
    bool hasDue() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Job> jobs_;
    double now_ = 0;
    uint64_t seq_ = 0;
    bool stopping_ = false, busy_ = false;
    std::thread thread_;
};

}  // namespace dy

#endif
