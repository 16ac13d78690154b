#include "vask_ad_handler.h"

#include "ads/ad_run_state.h"

namespace dy {

namespace {
AdManagerApi* ads(Runtime& rt) { return AdRunState::of(rt).manager; }
}  // namespace

void VaskAdHandler::ShowOpenAd(Runtime& rt) {
    if (auto* a = ads(rt)) a->ShowLaunchAppOpenAd();
}
void VaskAdHandler::showMREC(Runtime& rt) {
    if (auto* a = ads(rt)) a->showBigBanner();
}
void VaskAdHandler::hideMREC(Runtime& rt) {
    if (auto* a = ads(rt)) a->hideBigBanner();
}
void VaskAdHandler::showSuccessInterstitial(Runtime& rt) {
    if (auto* a = ads(rt)) a->showInterstitial();
}
void VaskAdHandler::showPlayButtonInterstitial(Runtime& rt) { showSuccessInterstitial(rt); }
void VaskAdHandler::showExitInterstitial(Runtime& rt) { showSuccessInterstitial(rt); }
void VaskAdHandler::showFailureInterstitial(Runtime& rt) { showSuccessInterstitial(rt); }
void VaskAdHandler::showPauseInterstitial(Runtime& rt) { showSuccessInterstitial(rt); }
void VaskAdHandler::hideBanner(Runtime& rt) {
    if (auto* a = ads(rt)) a->RemoveBanner();
}

bool VaskAdHandler::mrecReady(Runtime& rt) {
    auto* a = ads(rt);
    return a && a->bigBannerReady();
}

void VaskAdHandler::bootScreenMovedOn(Runtime& rt) {
    if (auto* a = ads(rt)) a->bootScreenMovedOn();
}

bool VaskAdHandler::privacyOptionsRequired(Runtime& rt) {
    auto* a = ads(rt);
    return a && a->privacyOptionsRequired();
}

void VaskAdHandler::openPrivacyOptions(Runtime& rt) {
    if (auto* a = ads(rt)) a->OpenPrivacyOptions();
}

void VaskAdHandler::initializeSDK(Runtime& rt, bool consent) {
    AdRunState& run = AdRunState::of(rt);
    if (run.secondNetworkToldConsent) return;
    run.secondNetworkToldConsent = true;
    if (auto* a = run.manager) a->setSecondNetworkConsent(consent);
}

}  // namespace dy
