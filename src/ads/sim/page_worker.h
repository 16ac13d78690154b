#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace dy {

// One simulated SDK's worker where there are no threads (a web page): its jobs wait as
// timers and run on the game thread when the game moves the clock past them, so the SDK
// still answers later, never inside the call that asked. The interface is the threaded
// worker's, so the SDKs and their core do not know which one they have.
class PageWorker {
public:
    PageWorker() = default;
    ~PageWorker() { stop(); }
    PageWorker(const PageWorker&) = delete;
    PageWorker& operator=(const PageWorker&) = delete;

    // Runs `job` `delay` seconds after the worker's present time.
    void after(double delay, std::function<void()> job);

    // Moves the clock on and runs every job that has come due, earliest first, including
    // those the jobs themselves schedule for no later than `now`. `settle` is always true
    // in effect: nothing runs beside the game.
    void advanceTo(double now, bool settle);

    // Jobs not yet run are dropped; later ones are refused.
    void stop();

private:
    struct Job {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    std::vector<Job> jobs_;
    double now_ = 0;
    uint64_t seq_ = 0;
    bool stopping_ = false, running_ = false;
};

}  // namespace dy
