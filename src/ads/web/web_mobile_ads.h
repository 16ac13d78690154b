#pragma once
#include <memory>

#include "ads/sdk/mobile_ads.h"
#include "web_ads_core.h"

namespace dy {

// The primary network over the page's ad placement API. The API has no ads to load ahead:
// it preloads them itself and decides at each break whether one shows. So a full-screen ad
// "loads" at once once the API is ready, and showing it asks for a break of its kind:
//   the loading screen's interstitial   adBreak type 'next'
//   the boot screen's app-open ad       adBreak type 'start'
//   the rewarded ad                     adBreak type 'reward' (shown as soon as offered)
// Banners are AdSense display units, when the settings name their slots.
class WebMobileAds : public MobileAds {
public:
    explicit WebMobileAds(std::shared_ptr<WebAdsCore> core) : core_(std::move(core)) {}

    void setAppPauseOnBackground(bool) override {}
    void setRaiseAdEventsOnGameThread(bool) override {}
    void setRequestConfiguration(const RequestConfiguration& c) override;
    void initialize(std::function<void(std::optional<InitializationStatus>)> done) override;

    std::unique_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size, AdPosition pos,
                                             bool hidden) override;
    void loadInterstitial(const std::string& unitId, AdLoadCallback<InterstitialAd> done) override;
    void loadRewarded(const std::string& unitId, AdLoadCallback<RewardedAd> done) override;
    void loadAppOpen(const std::string& unitId, ScreenOrientation o, AdLoadCallback<AppOpenAd> done) override;

    void openAdInspector(std::function<void(std::optional<AdError>)> done) override;

    // A page has no app state of its own to report (the page pauses the game while hidden).
    int addAppStateHandler(std::function<void(AppState)>) override { return 0; }
    void removeAppStateHandler(int) override {}

    int addScreenHandler(std::function<void(bool up)> fn) override { return core_->addScreenHandler(std::move(fn)); }
    void removeScreenHandler(int token) override { core_->removeScreenHandler(token); }

    // What the tag carries, from the request configuration.
    AdTag tag() const;

private:
    std::shared_ptr<WebAdsCore> core_;
    RequestConfiguration config_;
    bool tagLoaded_ = false;
    bool starting_ = false;
};

}  // namespace dy
