#include "page_worker.h"

#include <algorithm>

namespace dy {

void PageWorker::after(double delay, std::function<void()> job) {
    if (stopping_) return;
    jobs_.push_back({now_ + std::max(0.0, delay), seq_++, std::move(job)});
}

void PageWorker::advanceTo(double now, bool) {
    now_ = std::max(now_, now);
    // A job that moves a clock on from inside a job must not run the queue a second time
    // underneath the first.
    if (running_) return;
    running_ = true;
    for (;;) {
        auto it = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        });
        if (it == jobs_.end() || it->due > now_ || stopping_) break;
        std::function<void()> fn = std::move(it->fn);
        jobs_.erase(it);
        fn();
    }
    running_ = false;
}

void PageWorker::stop() {
    stopping_ = true;
    std::vector<Job> dropped;
    dropped.swap(jobs_);
}

}  // namespace dy
