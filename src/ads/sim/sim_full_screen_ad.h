/*
 * Gives three kinds of full-screen ad one implementation. SimAdBody holds the state and the show
 * logic, and SimFullScreen passes the calls that the ad interfaces have in common on to its body.
 * The final classes add only show, whose signature depends on the kind. An empty earned function
 * is how the body tells an ad without a reward from a rewarded one.
 */
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ads/sdk/mobile_ads.h"
#include "sim_core.h"

namespace dy {

// What the simulated interstitial, rewarded and app-open ads share: shown at most once,
// over the whole game, with their events raised from the network's worker.
class SimAdBody {
public:
    SimAdBody(std::weak_ptr<SimCore> core, std::string kind, std::string unitId, std::string response)
        : core_(std::move(core)), kind_(std::move(kind)), unit_(std::move(unitId)), response_(std::move(response)) {}

    bool canShow() const;
    void destroy();
    std::string responseInfo() const { return response_; }
    void onClosed(std::function<void()> fn);
    void onFailedToShow(std::function<void(AdError)> fn);
    // Game thread. Throws when the network injects a failing show.
    void show(std::function<void(Reward)> earned);

private:
    // Weak, so an ad that the game still holds does not keep the core alive; show throws once the
    // core is gone.
    std::weak_ptr<SimCore> core_;
    std::string kind_, unit_, response_;
    // Guards the two flags and the two handlers. The strings are set in the constructor and not
    // changed after it, so they are read without the lock.
    mutable std::mutex mutex_;
    bool shown_ = false, destroyed_ = false;
    std::function<void()> closed_;
    std::function<void(AdError)> failed_;
};

template <class Base>
class SimFullScreen : public Base {
public:
    SimFullScreen(std::weak_ptr<SimCore> core, std::string kind, std::string unitId, std::string response)
        : body_(std::move(core), std::move(kind), std::move(unitId), std::move(response)) {}
    bool canShow() const override { return body_.canShow(); }
    void destroy() override { body_.destroy(); }
    std::string responseInfo() const override { return body_.responseInfo(); }
    void onClosed(std::function<void()> fn) override { body_.onClosed(std::move(fn)); }
    void onFailedToShow(std::function<void(AdError)> fn) override { body_.onFailedToShow(std::move(fn)); }

protected:
    SimAdBody body_;
};

class SimInterstitialAd final : public SimFullScreen<InterstitialAd> {
public:
    using SimFullScreen::SimFullScreen;
    // The empty function leaves out the reward time, so closeAfter alone decides when the ad can
    // be closed.
    void show() override { body_.show({}); }
};

class SimRewardedAd final : public SimFullScreen<RewardedAd> {
public:
    using SimFullScreen::SimFullScreen;
    void show(std::function<void(Reward)> earned) override { body_.show(std::move(earned)); }
};

class SimAppOpenAd final : public SimFullScreen<AppOpenAd> {
public:
    using SimFullScreen::SimFullScreen;
    void show() override { body_.show({}); }
};

}  // namespace dy
