#pragma once

namespace dy {

class Runtime;

// What the facade needs of the ad manager (AdCalls). The manager registers itself as its
// run's manager (AdRunState) when it wakes; until one exists every request returns at once
// and does nothing.
class AdManagerApi {
public:
    virtual ~AdManagerApi() = default;
    virtual void ShowAppOpenAd() = 0;
    // The boot screen's app-open ad, which the families policy leaves out.
    virtual void ShowLaunchAppOpenAd() = 0;
    virtual void showBigBanner() = 0;
    virtual void hideBigBanner() = 0;
    virtual void showInterstitial() = 0;
    virtual void RemoveBanner() = 0;
    virtual void setSecondNetworkConsent(bool consent) = 0;
    // The big banner has loaded and may be shown now.
    virtual bool bigBannerReady() const = 0;
    // The consent SDK allows ads to be requested.
    virtual bool CanRequestAds() const = 0;
    virtual bool privacyOptionsRequired() const = 0;
    virtual void OpenPrivacyOptions() = 0;
    // The boot screen has its go-ahead (from the manager or from itself): from now on the
    // consent form is never put over the game unless a parent asks for it.
    virtual void bootScreenMovedOn() {}
};

// Every ad request of the game names its place in the game and passes through here, to the
// ad manager of the run asking.
class VaskAdHandler {
public:
    static void ShowOpenAd(Runtime& rt);
    static void showMREC(Runtime& rt);
    static void hideMREC(Runtime& rt);
    static void showSuccessInterstitial(Runtime& rt);
    static void showPlayButtonInterstitial(Runtime& rt);
    static void showExitInterstitial(Runtime& rt);
    static void showFailureInterstitial(Runtime& rt);
    static void showPauseInterstitial(Runtime& rt);
    static void hideBanner(Runtime& rt);
    // Tells the second network the consent; once a run (AdRunState::secondNetworkToldConsent).
    static void initializeSDK(Runtime& rt, bool consent);
    // For the screens that place ads.
    static bool mrecReady(Runtime& rt);
    static void bootScreenMovedOn(Runtime& rt);
    // The privacy options, for the main menu's privacy panel.
    static bool privacyOptionsRequired(Runtime& rt);
    static void openPrivacyOptions(Runtime& rt);
};

}  // namespace dy
