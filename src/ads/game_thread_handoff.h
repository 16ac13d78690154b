#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "runtime/main_thread_queue.h"

namespace dy {

// The ad SDKs call back on their own threads. Everything they hand us goes through one
// of these onto the game thread, where it runs at the start of the next frame; nothing of
// the owner's state is touched on the SDK's thread. Once the owner closes it (when it is
// destroyed), later and undelivered work is dropped, so a late callback never reaches a
// component that is gone nor a queue that is gone.
class GameThreadHandoff : public std::enable_shared_from_this<GameThreadHandoff> {
public:
    static std::shared_ptr<GameThreadHandoff> open(MainThreadQueue& q) {
        return std::shared_ptr<GameThreadHandoff>(new GameThreadHandoff(q));
    }

    // Any thread.
    void post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!queue_) return;
        queue_->post([self = shared_from_this(), fn = std::move(fn)] {
            if (self->isOpen()) fn();
        });
    }

    // A callback for an SDK: called on any thread, it runs `fn` with the same arguments on
    // the game thread.
    template <class... A>
    std::function<void(A...)> wrap(std::type_identity_t<std::function<void(A...)>> fn) {
        return
            [self = shared_from_this(), fn = std::move(fn)](A... args) { self->post([fn, args...] { fn(args...); }); };
    }

    // Game thread.
    void close() {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_ = nullptr;
    }
    bool isOpen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_ != nullptr;
    }

private:
    explicit GameThreadHandoff(MainThreadQueue& q) : queue_(&q) {}
    mutable std::mutex mutex_;
    MainThreadQueue* queue_;
};

}  // namespace dy
