#include "vask_ad_handler.h"

namespace dy {

namespace {
AdManagerApi* ads() { return AdManagerApi::instance; }
}  // namespace

void VaskAdHandler::ShowOpenAd() {
    if (auto* a = ads()) a->ShowAppOpenAd();
}
void VaskAdHandler::showMREC() {
    if (auto* a = ads()) a->showBigBanner();
}
void VaskAdHandler::hideMREC() {
    if (auto* a = ads()) a->hideBigBanner();
}
void VaskAdHandler::showSuccessInterstitial() {
    if (auto* a = ads()) a->showInterstitial();
}
void VaskAdHandler::showPlayButtonInterstitial() { showSuccessInterstitial(); }
void VaskAdHandler::showExitInterstitial() { showSuccessInterstitial(); }
void VaskAdHandler::showFailureInterstitial() { showSuccessInterstitial(); }
void VaskAdHandler::showPauseInterstitial() { showSuccessInterstitial(); }
void VaskAdHandler::hideBanner() {
    if (auto* a = ads()) a->RemoveBanner();
}

void VaskAdHandler::initializeSDK(bool consent) {
    if (firstTimeCheck) return;
    firstTimeCheck = true;
    if (auto* a = ads()) a->setSecondNetworkConsent(consent);
}

}  // namespace dy
