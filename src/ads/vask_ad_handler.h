#pragma once

namespace dy {

// What the facade needs of the ad manager (AdCalls). The manager registers itself as the
// instance when it is created; until one exists every request returns at once and does
// nothing.
class AdManagerApi {
public:
    virtual ~AdManagerApi() = default;
    virtual void ShowAppOpenAd() = 0;
    virtual void showBigBanner() = 0;
    virtual void hideBigBanner() = 0;
    virtual void showInterstitial() = 0;
    virtual void RemoveBanner() = 0;
    virtual void setSecondNetworkConsent(bool consent) = 0;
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
    // Once per process; the game knows it as GameConstants::firstTimeCheck.
    static inline bool firstTimeCheck = false;
};

}  // namespace dy
