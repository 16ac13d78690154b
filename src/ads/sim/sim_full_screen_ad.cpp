/*
 * Takes one full-screen ad from ready to shown or destroyed, with no way back. show tests the
 * network, the ad's own state and the injected failure in that order, then marks the ad as used
 * and puts a screen over the game. The screen's events go out through primaryWorker. Handlers are
 * copied under the mutex and run outside it, so they may call this object.
 */
#include "sim_full_screen_ad.h"

#include <algorithm>
#include <stdexcept>

#include "fullscreen_ad_screen.h"

namespace dy {

bool SimAdBody::canShow() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !shown_ && !destroyed_;
}

// A close handler that show has already copied is still called after this.
void SimAdBody::destroy() {
    std::lock_guard<std::mutex> lock(mutex_);
    destroyed_ = true;
    closed_ = nullptr;
    failed_ = nullptr;
}

void SimAdBody::onClosed(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = std::move(fn);
}

void SimAdBody::onFailedToShow(std::function<void(AdError)> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    failed_ = std::move(fn);
}

void SimAdBody::show(std::function<void(Reward)> earned) {
    auto core = core_.lock();
    if (!core || !core->attached()) throw std::runtime_error("The ad network is not running.");
    std::function<void()> closed;
    std::function<void(AdError)> failed;
    bool usable;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        usable = !shown_ && !destroyed_;
        closed = closed_;
        failed = failed_;
    }
    SimCore* c = core.get();
    if (!usable) {
        // As a real SDK does: a used or destroyed ad reports that it cannot be shown.
        if (failed)
            c->primaryWorker.after(0, [failed] { failed(AdError{4, "The ad has already been shown or destroyed."}); });
        return;
    }
    // Thrown before shown_ is set, so the ad can be shown again after this failure.
    if (c->drawShowThrows()) throw std::runtime_error("Simulated show failure: the ad activity could not be started.");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shown_ = true;
    }
    FullScreenAdScreen::Content content{"Primary network", kind_, unit_, c->config().closeAfter, 0};
    FullScreenAdScreen::Events ev;
    if (earned) {
        // A rewarded ad is watched to its end before it can be closed.
        content.rewardAfter = c->config().rewardAfter;
        // With the defaults of 2 and 5 seconds, the ad can be closed after 5.
        content.closeAfter = std::max(content.closeAfter, content.rewardAfter);
        ev.earned = [c, earned] { c->primaryWorker.after(0, [earned] { earned(Reward{"coins", 1}); }); };
    }
    ev.closed = [c, closed](bool) {
        if (closed) c->primaryWorker.after(c->drawDelay() * 0.2, closed);
    };
    c->present(std::make_unique<FullScreenAdScreen>(std::move(content), std::move(ev)));
}

}  // namespace dy
