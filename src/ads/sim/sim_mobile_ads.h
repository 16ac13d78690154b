/*
 * Declares the MobileAds implementation that works on a shared SimCore. Requests go in through the
 * overridden methods and answers come back through the callbacks passed with them. Settings, start
 * flags and app-state handlers are members of this object, and the const getters let a test read
 * back what was set.
 */
#pragma once
#include <map>
#include <memory>
#include <mutex>

#include "ads/sdk/mobile_ads.h"
#include "sim_core.h"

namespace dy {

// The simulated primary network: banners, interstitial, rewarded and app-open test ads.
class SimMobileAds : public MobileAds {
public:
    explicit SimMobileAds(std::shared_ptr<SimCore> core);

    void setAppPauseOnBackground(bool on) override;
    void setRaiseAdEventsOnGameThread(bool on) override;
    void setRequestConfiguration(const RequestConfiguration& c) override;
    void initialize(std::function<void(std::optional<InitializationStatus>)> done) override;
    std::unique_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size, AdPosition pos,
                                             bool hidden) override;
    void loadInterstitial(const std::string& unitId, AdLoadCallback<InterstitialAd> done) override;
    void loadRewarded(const std::string& unitId, AdLoadCallback<RewardedAd> done) override;
    void loadAppOpen(const std::string& unitId, ScreenOrientation o, AdLoadCallback<AppOpenAd> done) override;
    void openAdInspector(std::function<void(std::optional<AdError>)> done) override;
    int addAppStateHandler(std::function<void(AppState)> fn) override;
    void removeAppStateHandler(int token) override;
    int addScreenHandler(std::function<void(bool)> fn) override;
    void removeScreenHandler(int token) override;

    // The app going to the background or coming back (tests; a window losing focus).
    void changeAppState(AppState s);

    // What the game has set, for tests.
    RequestConfiguration requestConfiguration() const;
    bool pauseOnBackground() const;
    bool eventsOnGameThread() const;
    int initializeCalls() const;
    size_t appStateHandlers() const;

private:
    // Impl appears in no parameter, so it cannot be deduced: a call has to name both types, Ad for
    // the callback's interface and Impl after it.
    template <class Ad, class Impl>
    void load(const std::string& kind, const std::string& unitId, AdLoadCallback<Ad> done);

    // Shared ownership keeps the core alive for as long as this object exists.
    std::shared_ptr<SimCore> core_;
    // Mutable so that the const getters can lock it too.
    mutable std::mutex mutex_;
    RequestConfiguration config_;
    bool pause_ = false, gameThreadEvents_ = false, started_ = false;
    int initCalls_ = 0;
    int nextToken_ = 1;
    // Keyed by token, so removing one handler leaves the tokens of the others valid.
    std::map<int, std::function<void(AppState)>> stateHandlers_;
};

}  // namespace dy
