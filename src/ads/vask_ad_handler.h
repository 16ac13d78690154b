#pragma once

namespace dy {

// What the facade needs of the ad manager (AdCalls). The manager registers itself as the
// instance when it is created; until one exists every request returns at once and does
// nothing.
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
    static inline AdManagerApi* instance = nullptr;
};

// Every ad request of the game names its place in the game and passes through here.
class VaskAdHandler {
public:
    static void ShowOpenAd();
    static void showMREC();
    static void hideMREC();
    static void showSuccessInterstitial();
    static void showPlayButtonInterstitial();
    static void showExitInterstitial();
    static void showFailureInterstitial();
    static void showPauseInterstitial();
    static void hideBanner();
    static void showBanner() {}
    static void loadRewaredVideo() {}
    static void showRewardedVideo() {}
    static void initializeSDK(bool consent);
    // For the screens that place ads.
    static bool mrecReady();
    static void bootScreenMovedOn();
    // The privacy options, for the main menu's privacy panel.
    static bool privacyOptionsRequired();
    static void openPrivacyOptions();
    // Once per process; the game knows it as GameConstants::firstTimeCheck.
    static inline bool firstTimeCheck = false;
};

}  // namespace dy
