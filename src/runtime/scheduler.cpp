/*
 * Holds delayed steps and routines in two unsorted lists until their due time on the game or real
 * clock. Scheduling stores an absolute due time and a number from a counter shared by both lists,
 * so steps and routines due at the same game time still run in the order they were added. runDue
 * picks out and runs what is due, and dropSceneWork discards work whose owner does not outlive the
 * scene.
 */
#include "scheduler.h"

#include <algorithm>

#include "runtime.h"

namespace dy {

namespace {
// Absorbs rounding in summed times: work due at 0.1 + 0.2 = 0.30000000000000004 still runs when
// now is 0.3.
constexpr double kEps = 1e-9;
}

void Scheduler::delayStep(ObjectHandle controller, std::string step, double seconds) {
    steps_.push_back({rt_.time() + seconds, seq_++, controller, std::move(step)});
}

void Scheduler::routine(ComponentHandle<> owner, double seconds, std::function<void()> fn, Clock clock) {
    double base = clock == Clock::game ? rt_.time() : rt_.realTime();
    routines_.push_back({base + seconds, seq_++, clock, owner, std::move(fn)});
}

void Scheduler::runDue(double gameNow, double realNow) {
    // Due work runs in the order of its due times, scheduling order among equals; game-time
    // work first, then real-time work. Work scheduled during this pass waits for the next
    // frame, so a step that keeps rescheduling itself with no wait cannot stall the frame.
    const uint64_t passStart = seq_;
    for (Clock clock : {Clock::game, Clock::real}) {
        const double now = clock == Clock::game ? gameNow : realNow;
        for (;;) {
            // The search starts afresh after every run, because the work just run may have added
            // or dropped entries, which makes earlier indices stale.
            size_t best = SIZE_MAX;
            bool isStep = false;
            double bestDue = 0;
            uint64_t bestSeq = 0;
            auto consider = [&](double due, uint64_t seq, size_t i, bool step) {
                if (seq >= passStart || due > now + kEps) return;
                if (best == SIZE_MAX || due < bestDue || (due == bestDue && seq < bestSeq))
                    best = i, isStep = step, bestDue = due, bestSeq = seq;
            };
            if (clock == Clock::game)
                for (size_t i = 0; i < steps_.size(); ++i) consider(steps_[i].due, steps_[i].seq, i, true);
            for (size_t i = 0; i < routines_.size(); ++i)
                if (routines_[i].clock == clock) consider(routines_[i].due, routines_[i].seq, i, false);
            if (best == SIZE_MAX) break;
            if (isStep) {
                // Moved out and erased before it runs, since the step may schedule more work and
                // reallocate steps_.
                DelayedStep s = std::move(steps_[best]);
                steps_.erase(steps_.begin() + static_cast<long>(best));
                rt_.runStep(s.controller, s.step, StepCause::delayed);
            } else {
                Routine r = std::move(routines_[best]);
                routines_.erase(routines_.begin() + static_cast<long>(best));
                Component* c = rt_.world.get(r.owner);
                // The routine has already left the list, so one whose owner is gone or inactive
                // now is lost, not postponed.
                if (c && c->gameObject().activeInHierarchy()) rt_.guard(*c, "routine", r.fn);
            }
        }
    }
}

void Scheduler::dropSceneWork() {
    auto persistent = [&](ObjectHandle h) {
        // Only the root's flag counts, and a handle that resolves to nothing counts as not
        // persistent.
        GameObject* o = rt_.world.get(h);
        while (o && o->parent()) o = o->parent();
        return o && o->persistent();
    };
    steps_.erase(std::remove_if(steps_.begin(), steps_.end(), [&](auto& s) { return !persistent(s.controller); }),
                 steps_.end());
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [&](auto& r) { return !persistent(r.owner.object); }),
                    routines_.end());
}

}  // namespace dy
