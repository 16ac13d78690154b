#pragma once
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace dy {

// Work handed to the game thread from other threads (the ad SDKs call back on their own
// threads). Everything posted runs at the start of the next frame, in posting order.
class MainThreadQueue {
public:
    void post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(fn));
    }
    // Game thread only. A source that keeps its own clock (the simulated ad network) can
    // hand over what has come due just before each drain, so the same frame sees it.
    void setPump(std::function<void()> fn) { pump_ = std::move(fn); }

    // Game thread only. Work posted while draining waits for the next frame. A piece of
    // work that throws is handed to `failed` (with the exception) and the rest still runs,
    // as a step that throws ends only itself.
    template <class Failed> void drain(Failed&& failed) {
        if (pump_) pump_();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) return;
            running_.swap(queue_);
        }
        for (auto& fn : running_) {
            try {
                fn();
            } catch (...) {
                failed(std::current_exception());
            }
        }
        running_.clear();
    }
    size_t pending() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;
    std::function<void()> pump_;
};

}  // namespace dy
