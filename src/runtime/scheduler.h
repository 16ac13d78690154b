#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "handle.h"

namespace dy {

class Runtime;
enum class Clock : uint8_t { game, real };

// Delayed steps and timed routines. Both wait on a clock and then act once; a routine
// that wants to go on schedules itself again.
class Scheduler {
public:
    explicit Scheduler(Runtime& rt) : rt_(rt) {}

    void delayStep(ObjectHandle controller, std::string step, double seconds);
    // The routine belongs to a component; it is dropped when that component goes.
    void routine(ComponentHandle<> owner, double seconds, std::function<void()> fn, Clock clock = Clock::game);
    void runDue(double gameNow, double realNow);
    void dropSceneWork();  // everything not owned by a persistent object
    size_t pending() const { return steps_.size() + routines_.size(); }
    void reserve(size_t n) { steps_.reserve(n); routines_.reserve(n); }

private:
    struct DelayedStep {
        double due;
        uint64_t seq;
        ObjectHandle controller;
        std::string step;
    };
    struct Routine {
        double due;
        uint64_t seq;
        Clock clock;
        ComponentHandle<> owner;
        std::function<void()> fn;
    };
    Runtime& rt_;
    std::vector<DelayedStep> steps_;
    std::vector<Routine> routines_;
    uint64_t seq_ = 0;
};

}  // namespace dy
