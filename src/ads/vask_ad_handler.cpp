#include "vask_ad_handler.h"

namespace dy {

namespace {
AdManagerApi* ads() { return AdManagerApi::instance; }
}  // namespace

void VaskAdHandler::ShowOpenAd() {
    if (auto* a = ads()) a->ShowLaunchAppOpenAd();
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

bool VaskAdHandler::mrecReady() {
    auto* a = ads();
    return a && a->bigBannerReady();
}

void VaskAdHandler::bootScreenMovedOn() {
    if (auto* a = ads()) a->bootScreenMovedOn();
}

bool VaskAdHandler::privacyOptionsRequired() {
    auto* a = ads();
    return a && a->privacyOptionsRequired();
}

void VaskAdHandler::openPrivacyOptions() {
    if (auto* a = ads()) a->OpenPrivacyOptions();
}

void VaskAdHandler::initializeSDK(bool consent) {
    if (firstTimeCheck) return;
    firstTimeCheck = true;
    if (auto* a = ads()) a->setSecondNetworkConsent(consent);
}

}  // namespace dy
