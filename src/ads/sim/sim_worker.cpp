#include "sim_worker.h"

#include <algorithm>
#include <chrono>

namespace dy {

SimWorker::SimWorker() : thread_([this] { run(); }) {}

SimWorker::~SimWorker() { stop(); }

void SimWorker::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    std::vector<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(jobs_);
    }
}

void SimWorker::after(double delay, std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push_back({now_ + std::max(0.0, delay), seq_++, std::move(job)});
    }
    wake_.notify_all();
}

bool SimWorker::hasDue() const {
    for (const Job& j : jobs_)
        if (j.due <= now_) return true;
    return false;
}

void SimWorker::advanceTo(double now, bool settle) {
    std::unique_lock<std::mutex> lock(mutex_);
    now_ = std::max(now_, now);
    // Waking the worker only when something has come due keeps a frame with nothing to
    // hand over cheap: no thread switch.
    bool due = hasDue();
    if (due) wake_.notify_all();
    if (!settle || (!due && !busy_)) return;
    // The jobs are tiny (they hand a callback over); the bound only guards against a
    // callback that blocks, which must never freeze the game.
    idle_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping_ || (!busy_ && !hasDue()); });
}

void SimWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || hasDue(); });
        if (stopping_) break;
        // Earliest due first; the order of scheduling among equals.
        auto it = std::min_element(jobs_.begin(), jobs_.end(), [this](const Job& a, const Job& b) {
            bool ad = a.due <= now_, bd = b.due <= now_;
            if (ad != bd) return ad;
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        });
        std::function<void()> fn = std::move(it->fn);
        jobs_.erase(it);
        busy_ = true;
        lock.unlock();
        fn();
        fn = nullptr;
        lock.lock();
        busy_ = false;
        if (!hasDue()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace dy
