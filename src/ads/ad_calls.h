#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_run_state.h"
#include "ads/game_thread_handoff.h"
#include "ads/sdk/ad_sdks.h"
#include "ads/second_network_relay.h"
#include "ads/vask_ad_handler.h"
#include "runtime/controller.h"

namespace dy {

class ConsentController;

enum class AdSizes { Banner = 0, SmartBanner = 1 };
// Which ad network the game talks to: `sim` the SDKs the app installed (the simulated
// network on desktop and in tests), `web` the SDKs the web page installed (its ad placement
// API), `none` no ad SDK at all.
enum class AdNetworkChoice { sim, none, web };

// The one component through which the game talks to its ad networks. It lives on an
// object of the boot screen and survives every scene load: it gathers consent, starts
// the primary and the second network, gives the boot screen its go-ahead, keeps one ad of
// each kind loaded and shows them when the facade asks. The SDKs call back on their own
// threads; every callback is handed to the game thread first, and all of the state below
// is touched only there.
class AdCalls : public Controller, public AdManagerApi, public SecondNetworkListener {
    DY_COMPONENT(AdCalls)
public:
    DY_STEPS(AdCalls, {"InitializeRemainingAds", &AdCalls::InitializeRemainingAds})

    // Scene data.
    bool TestAds = true;
    bool TwoBanners = false;
    AdSizes _bannerType = AdSizes::Banner;
    AdPosition _bannerPosition1 = AdPosition::bottom;
    AdPosition _bannerPosition2 = AdPosition::top;
    std::string Admob_Banner_Android1, Admob_Banner_Android2, Admob_Interstitial_Android, Admob_Big_Banner_Android,
        Admob_Rewarded_Android, Admob_App_Open_ID1;
    std::string KelvoIdAndroid;
    std::string myIntPlacementId = "Interstitial_Android";
    std::string myRewPlacementId = "Rewarded_Android";
    ObjectHandle _consentController;
    // What every ad request tells the networks. The game is for small children, so each
    // starts at its child-safe value; boot.json may set them otherwise.
    ChildDirectedTag tagForChildDirectedTreatment = ChildDirectedTag::yes;
    bool tagForUnderAgeOfConsent = true;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::G;
    bool nonPersonalizedAds = true;
    // What the stores ask of apps for children: no app-open ad at launch, one ad on screen
    // at a time, full-screen ads that can be closed within 5 s.
    bool familiesPolicy = false;
    // Shows a loaded app-open ad when the app comes back to the foreground.
    bool appOpenOnForeground = false;
    // none: nothing is asked of any SDK, and the story plays as with every ad failing to load.
    AdNetworkChoice adNetwork = AdNetworkChoice::sim;

    std::vector<std::string> TestDeviceIds{"SIMULATOR", ""};
    bool initializedCalled = false;  // a retry of the start is pending

    std::unique_ptr<BannerView> bannerView1, bannerView2, BigBannerView;
    std::shared_ptr<InterstitialAd> interstitial1;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<AppOpenAd> appOpenAd;
    bool isRewardedAdLoaded = false, isBigBannerLoaded = false;
    std::function<void()> successAction, failAction;

    void awake() override;
    void start() override;
    void onDestroy() override;
    ~AdCalls() override;

    // What the facade asks for.
    void showInterstitial() override;
    void showBigBanner() override;
    void hideBigBanner() override;
    void ShowAppOpenAd() override;
    void ShowLaunchAppOpenAd() override;
    void RemoveBanner() override;
    void setSecondNetworkConsent(bool consent) override;
    bool bigBannerReady() const override;
    bool CanRequestAds() const override;
    void bootScreenMovedOn() override;

    void ShowBanner();
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void OpenAdInspector();
    void OpenPrivacyOptions() override;
    bool privacyOptionsRequired() const override;
    bool IsAppOpenAdAvailable() const;
    void InitializeRemainingAds();
    void loadKelvoInterstitial();
    void loadKelvoRewarded();

    // The second network's listener, on the game thread.
    void onInitializationComplete() override;
    void onInitializationFailed(const std::string& error, const std::string& message) override;
    void onAdLoaded(const std::string& placement) override;
    void onAdFailedToLoad(const std::string& placement, const std::string& error, const std::string& message) override;
    void onShowStart(const std::string& placement) override;
    void onShowClick(const std::string& placement) override;
    void onShowFailure(const std::string& placement, const std::string& error, const std::string& message) override;
    void onShowComplete(const std::string& placement, ShowCompletionState state) override;

    // The app-state notifier's handler.
    void OnAppStateChanged(AppState state);

    // The test units of the primary network, used for every unit when TestAds is set.
    static constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* kTestAppOpen = "ca-app-pub-3940256099942544/9257395921";

private:
    void InitializeGoogleMobileAds();
    void GatherConsent();
    void onInitializationDone(std::optional<InitializationStatus> status);
    void RequestInterstitial();
    void RequestBanner1();
    void RequestBanner2();
    void RequestBigBanner();
    void RequestRewardedAd();
    void RequestAppOpenAd();
    void giveBootScreenGoAhead();
    // False (with one line naming what was skipped) unless the consent SDK allows ads.
    bool mayRequest(std::string_view what) const;
    // False (with one line) until the primary network has started.
    bool networkUp(std::string_view what) const;
    // The consent SDK itself allows ads (what a parent took back in this run aside).
    bool consentAllowsAds() const;
    // The stored choices allow personalised ads; otherwise requests ask for limited,
    // non-personalised, child-directed ads whatever the scene data says.
    bool personalised() const;
    // Consent was never settled in this run: the update did not answer, failed, or its
    // form could not be shown; the privacy options then offer the consent form.
    bool consentOutstanding() const;
    // The consent form may go up: the boot screen still waits, or a parent asked for it
    // through the privacy options a moment ago.
    bool consentFormMayShow() const;
    void offerConsentForm();
    void onPrivacyChoice(bool wasAllowed, bool wasPersonalised);
    void takeConsentBack();
    void startRequests();
    void applyRequestConfiguration();
    static constexpr const char* kBootScreen = "Loading";
    static constexpr const char* kGoAheadStep = "StartOpenAd";
    void retire();
    ConsentController* consent() const;
    RequestConfiguration requestConfiguration() const;
    void info(std::string text) const { rt().log.info(std::move(text)); }
    void error(std::string text) const { rt().log.error(std::move(text)); }
    template <class... A>
    std::function<void(A...)> onGameThread(std::type_identity_t<std::function<void(A...)>> fn) {
        return door_->wrap<A...>(std::move(fn));
    }

    // The run's ad state, from awake on; null in a manager that found the run taken.
    AdRunState* run_ = nullptr;
    bool running() const { return run_ && run_->manager == this; }
    AdSdks sdk_;
    std::shared_ptr<GameThreadHandoff> door_;
    std::shared_ptr<SecondNetworkRelay> relay_;
    int appStateToken_ = 0;
    bool gatheringConsent_ = false;
    bool secondStarted_ = false;
    double retryDelay_ = kFirstRetrySeconds;
    static constexpr double kFirstRetrySeconds = 5, kLongestRetrySeconds = 300;
    // Until the boot screen has its go-ahead, the consent form may go up over it.
    bool bootWindowOpen_ = true;
    // Game time until which the consent form a parent asked for may still go up.
    double parentFormUntil_ = -1;
    static constexpr double kParentWaitSeconds = 20;
    bool withdrawn_ = false;  // consent taken back through the privacy options
    int bigBannerGeneration_ = 0;
};

}  // namespace dy
