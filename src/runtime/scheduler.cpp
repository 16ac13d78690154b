#include "scheduler.h"

#include <algorithm>

#include "runtime.h"

namespace dy {

namespace {
constexpr double kEps = 1e-9;
}

void Scheduler::delayStep(ObjectHandle controller, std::string step, double seconds) {
    steps_.push_back({rt_.time() + seconds, seq_++, controller, std::move(step)});
}

void Scheduler::routine(ObjectHandle owner, uint64_t componentId, double seconds, std::function<void()> fn,
                        Clock clock) {
    double base = clock == Clock::game ? rt_.time() : rt_.realTime();
    routines_.push_back({base + seconds, seq_++, clock, owner, componentId, std::move(fn)});
}

void Scheduler::runDue(double gameNow, double realNow) {
    // Due work runs in the order of its due times (scheduling order among equals). Work
    // scheduled while running acts within this pass if it is already due.
    for (;;) {
        size_t best = SIZE_MAX;
        bool isStep = false;
        double bestDue = 0;
        uint64_t bestSeq = 0;
        for (size_t i = 0; i < steps_.size(); ++i) {
            const auto& s = steps_[i];
            if (s.due > gameNow + kEps) continue;
            if (best == SIZE_MAX || s.due < bestDue || (s.due == bestDue && s.seq < bestSeq))
                best = i, isStep = true, bestDue = s.due, bestSeq = s.seq;
        }
        for (size_t i = 0; i < routines_.size(); ++i) {
            const auto& r = routines_[i];
            double now = r.clock == Clock::game ? gameNow : realNow;
            if (r.due > now + kEps) continue;
            if (best == SIZE_MAX || r.due < bestDue || (r.due == bestDue && r.seq < bestSeq))
                best = i, isStep = false, bestDue = r.due, bestSeq = r.seq;
        }
        if (best == SIZE_MAX) return;
        if (isStep) {
            DelayedStep s = std::move(steps_[best]);
            steps_.erase(steps_.begin() + static_cast<long>(best));
            rt_.runStep(s.controller, s.step, StepCause::delayed);
        } else {
            Routine r = std::move(routines_[best]);
            routines_.erase(routines_.begin() + static_cast<long>(best));
            Component* c = rt_.component(r.owner, r.componentId);
            if (c && c->gameObject().activeInHierarchy()) rt_.guard(*c, "routine", r.fn);
        }
    }
}

void Scheduler::dropSceneWork() {
    auto persistent = [&](ObjectHandle h) {
        GameObject* o = rt_.world.get(h);
        while (o && o->parent()) o = o->parent();
        return o && o->persistent();
    };
    steps_.erase(std::remove_if(steps_.begin(), steps_.end(), [&](auto& s) { return !persistent(s.controller); }),
                 steps_.end());
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [&](auto& r) { return !persistent(r.owner); }),
                    routines_.end());
}

}  // namespace dy
