#include "ad_calls.h"

#include <algorithm>
#include <exception>

#include "ads/consent_controller.h"

namespace dy {

// --- creation and start ------------------------------------------------------------------

void AdCalls::awake() {
    rt().world.markPersistent(gameObject());
    AdRunState& run = AdRunState::of(rt());
    if (run.manager) {
        // The boot screen loaded again: the manager already running this run stays.
        rt().world.destroy(gameObject());
        return;
    }
    run.manager = this;
    run_ = &run;
    door_ = GameThreadHandoff::open(rt().mainThread);
}

void AdCalls::onDestroy() {
    if (appStateToken_ && sdk_.mobileAds) sdk_.mobileAds->removeAppStateHandler(appStateToken_);
    appStateToken_ = 0;
    retire();
}

// The runtime going away at the end of the process (or of a test) may outlive the SDKs,
// so this touches nothing but our own state.
AdCalls::~AdCalls() { retire(); }

void AdCalls::retire() {
    if (!running() || !door_) return;
    door_->close();
    door_.reset();
    run_->manager = nullptr;
    run_->mobileAdsStarted.reset();
}

void AdCalls::start() {
    if (!running()) return;
    if (adNetwork == AdNetworkChoice::none) {
        // No network will ever answer, so the boot screen need not wait for one.
        info("Ads are off: no ad network (adNetwork none).");
        giveBootScreenGoAhead();
        return;
    }
    if (!run_->sdks || !run_->sdks->complete()) {
        error("No ad SDKs in this build; ads are off.");
        return;
    }
    sdk_ = *run_->sdks;
    relay_ = std::make_shared<SecondNetworkRelay>(door_, *this);

    if (TestAds) {
        Admob_Interstitial_Android = kTestInterstitial;
        Admob_Banner_Android1 = kTestBanner;
        Admob_Banner_Android2 = kTestBanner;
        Admob_Big_Banner_Android = kTestBanner;
        Admob_Rewarded_Android = kTestRewarded;
        Admob_App_Open_ID1 = kTestAppOpen;
    }
    sdk_.mobileAds->setAppPauseOnBackground(true);
    sdk_.mobileAds->setRaiseAdEventsOnGameThread(true);
    sdk_.mobileAds->setRequestConfiguration(requestConfiguration());
    if (appOpenOnForeground)
        appStateToken_ =
            sdk_.mobileAds->addAppStateHandler(onGameThread<AppState>([this](AppState s) { OnAppStateChanged(s); }));

    GatherConsent();
}

RequestConfiguration AdCalls::requestConfiguration() const {
    RequestConfiguration rc;
    rc.testDeviceIds = TestDeviceIds;
    // Choices that refuse personalised ads leave limited ads only: those requests say so
    // and are child-directed, whatever the scene data asks for.
    bool limited = !personalised();
    rc.tagForChildDirectedTreatment = limited ? ChildDirectedTag::yes : tagForChildDirectedTreatment;
    rc.tagForUnderAgeOfConsent = tagForUnderAgeOfConsent;
    rc.maxAdContentRating = maxAdContentRating;
    rc.nonPersonalizedAds = nonPersonalizedAds || limited;
    return rc;
}

void AdCalls::applyRequestConfiguration() { sdk_.mobileAds->setRequestConfiguration(requestConfiguration()); }

bool AdCalls::personalised() const {
    ConsentController* c = consent();
    return c && c->personalizedAdsAllowed();
}

bool AdCalls::consentAllowsAds() const {
    ConsentController* c = consent();
    return sdk_.complete() && c && c->CanRequestAds();
}

bool AdCalls::CanRequestAds() const { return consentAllowsAds() && !withdrawn_; }

bool AdCalls::mayRequest(std::string_view what) const {
    if (CanRequestAds()) return true;
    info("Ads may not be requested: " + std::string(what) + " skipped.");
    return false;
}

bool AdCalls::networkUp(std::string_view what) const {
    if (run_ && run_->mobileAdsStarted == true) return true;
    info("The ad network has not started: " + std::string(what) + " skipped.");
    return false;
}

void AdCalls::bootScreenMovedOn() { bootWindowOpen_ = false; }

bool AdCalls::consentFormMayShow() const { return bootWindowOpen_ || rt().time() < parentFormUntil_; }

bool AdCalls::consentOutstanding() const {
    ConsentController* c = consent();
    if (!c || c->CanRequestAds() || (gatheringConsent_ && bootWindowOpen_)) return false;
    ConsentStatus s = c->consentStatus();
    return s == ConsentStatus::unknown || s == ConsentStatus::required;
}

ConsentController* AdCalls::consent() const {
    GameObject* o = rt().world.get(_consentController);
    return o ? o->get<ConsentController>() : nullptr;
}

void AdCalls::giveBootScreenGoAhead() {
    // By name, so the ads sit below the screens that show them. Gone (a later scene): the
    // go-ahead has nobody left to start, which is no fault.
    if (GameObject* boot = rt().world.find(kBootScreen)) rt().runStep(boot->handle(), kGoAheadStep, StepCause::call);
}

void AdCalls::GatherConsent() {
    Services* s = rt().platform.services;
    if (s && !s->internetReachable()) {
        giveBootScreenGoAhead();
        return;
    }
    ConsentController* c = consent();
    if (!c) {
        error("Failed to gather consent with error: no consent controller");
        return;
    }
    info("Google Mobile Ads gathering consent.");
    gatheringConsent_ = true;
    auto mayShow = [this] { return consentFormMayShow(); };
    c->GatherConsent(requestConfiguration(), mayShow, [this](ConsentController::Gathered g) {
        gatheringConsent_ = false;
        ConsentController* cc = consent();
        if (g.error)
            error("Failed to gather consent with error: " + *g.error);
        else
            info("Google Mobile Ads consent updated: " +
                 std::string(consentStatusName(cc ? cc->consentStatus() : ConsentStatus::unknown)));
        bool inTime = bootWindowOpen_ || rt().time() < parentFormUntil_ || g.formAnswered;
        parentFormUntil_ = -1;
        // The menu follows a parent's answer as it would the network's start, which goes
        // on behind it.
        if (g.formAnswered) giveBootScreenGoAhead();
        if (g.formHeldBack)
            info("The consent form came after the boot screen had moved on: it waits for the privacy options.");
        if (!consentAllowsAds()) return;
        if (!inTime && !secondStarted_) {
            // Ads that start in the middle of play would surprise the child; the next start
            // has the answer at once.
            info("Consent came after the boot screen had moved on: no ads in this run.");
            return;
        }
        InitializeGoogleMobileAds();
    });
    // Consent from an earlier run allows ads as soon as the update has been asked for.
    if (consentAllowsAds()) InitializeGoogleMobileAds();
}

void AdCalls::InitializeGoogleMobileAds() {
    if (run_->mobileAdsStarted.has_value()) return;
    run_->mobileAdsStarted = false;
    info("Google Mobile Ads Initializing.");
    applyRequestConfiguration();
    sdk_.mobileAds->initialize(onGameThread<std::optional<InitializationStatus>>(
        [this](std::optional<InitializationStatus> s) { onInitializationDone(std::move(s)); }));
    // A retry is for the primary network alone: the second one started with the first try.
    if (secondStarted_) return;
    secondStarted_ = true;
    // The second network learns the consent and the child signals before it starts.
    VaskAdHandler::initializeSDK(rt(), personalised() && !nonPersonalizedAds);
    sdk_.second->initialize(KelvoIdAndroid, TestAds, relay_);
}

void AdCalls::onInitializationDone(std::optional<InitializationStatus> status) {
    if (!status) {
        error("Google Mobile Ads initialization failed.");
        run_->mobileAdsStarted.reset();
        if (initializedCalled) return;  // a retry is already pending
        initializedCalled = true;
        // A network that keeps failing is asked less and less often.
        double wait = retryDelay_;
        retryDelay_ = std::min(retryDelay_ * 2, kLongestRetrySeconds);
        info("Google Mobile Ads start retried in " + std::to_string(static_cast<int>(wait)) + " s.");
        routine(
            wait,
            [this] {
                initializedCalled = false;
                InitializeGoogleMobileAds();
            },
            Clock::real);
        return;
    }
    info("Google Mobile Ads initialization complete.");
    retryDelay_ = kFirstRetrySeconds;
    // The first loads wait for the next frame, as the boot screen takes its go-ahead now.
    door_->post([this] { startRequests(); });
    giveBootScreenGoAhead();
    run_->mobileAdsStarted = true;
}

void AdCalls::startRequests() {
    RequestRewardedAd();
    // Under the families policy only a return to the foreground can show one.
    if (!familiesPolicy || appOpenOnForeground) RequestAppOpenAd();
    after(7, "InitializeRemainingAds");
}

void AdCalls::InitializeRemainingAds() {
    if (!mayRequest("the interstitial and the banners")) return;
    RequestInterstitial();
    RequestBanner1();
    RequestBigBanner();
    if (TwoBanners) RequestBanner2();
}

// --- interstitial ---------------------------------------------------------------------------

void AdCalls::RequestInterstitial() {
    if (!mayRequest("interstitial")) return;
    if (interstitial1) {
        interstitial1->destroy();
        interstitial1.reset();
    }
    info("Loading the interstitial ad1.");
    sdk_.mobileAds->loadInterstitial(
        Admob_Interstitial_Android,
        onGameThread<std::shared_ptr<InterstitialAd>, std::optional<AdError>>(
            [this](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> err) {
                if (err || !ad) {
                    error("interstitial ad1 failed to load an ad with error : " + (err ? err->message : "no ad"));
                    return;
                }
                if (withdrawn_) return ad->destroy();
                info("Interstitial ad1 loaded with response : " + ad->responseInfo());
                // Two loads can be under way at once; the one that answers last is kept.
                if (interstitial1 && interstitial1 != ad) interstitial1->destroy();
                interstitial1 = ad;
                ad->onClosed(onGameThread<>([this] {
                    info("Interstitial ad1 full screen content closed.");
                    RequestInterstitial();
                }));
            }));
}

void AdCalls::showInterstitial() {
    if (!sdk_.complete() || !mayRequest("interstitial") || !networkUp("interstitial")) return;
    try {
        if (interstitial1 && interstitial1->canShow()) {
            try {
                interstitial1->show();
            } catch (const std::exception& e) {
                // An ad that cannot be shown would fail again on every loading screen.
                error(e.what());
                RequestInterstitial();
            }
            return;
        }
        if (sdk_.second->isInitialized()) {
            sdk_.second->show(myIntPlacementId);
        } else {
            info("No Interstital was Loaded");
            loadKelvoInterstitial();
        }
        RequestInterstitial();
        info("Admob not Loaded");
    } catch (const std::exception& e) {
        error(e.what());
    }
}

// --- banners --------------------------------------------------------------------------------

void AdCalls::RequestBanner1() {
    if (!mayRequest("banner 1")) return;
    info("Banner Ad 1 Req");
    if (bannerView1) bannerView1->destroy();  // a banner asked for again replaces the old one
    bannerView1 = sdk_.mobileAds->createBanner(
        Admob_Banner_Android1, _bannerType == AdSizes::SmartBanner ? BannerSize::smartBanner : BannerSize::banner,
        _bannerPosition1);
    bannerView1->load();
}

void AdCalls::RequestBanner2() {
    if (!mayRequest("banner 2")) return;
    info("Banner Ad 2 Req");
    if (bannerView2) bannerView2->destroy();
    bannerView2 = sdk_.mobileAds->createBanner(
        Admob_Banner_Android2, _bannerType == AdSizes::SmartBanner ? BannerSize::smartBanner : BannerSize::banner,
        _bannerPosition2);
    bannerView2->load();
}

void AdCalls::RequestBigBanner() {
    if (!mayRequest("big banner")) return;
    info("Big Banner Ad Req");
    if (BigBannerView) BigBannerView->destroy();
    isBigBannerLoaded = false;
    // Created hidden, so it is never seen for a frame before the loading screen asks.
    BigBannerView = sdk_.mobileAds->createBanner(Admob_Big_Banner_Android, BannerSize::mediumRectangle,
                                                 AdPosition::bottomLeft, true);
    int generation = ++bigBannerGeneration_;
    BigBannerView->onLoaded(onGameThread<>([this, generation] {
        if (generation != bigBannerGeneration_ || !BigBannerView) return;  // an older view, already replaced
        info("Big Banner Ad Loaded");
        BigBannerView->hide();
        isBigBannerLoaded = true;
    }));
    BigBannerView->onLoadFailed(onGameThread<AdError>([this, generation](AdError e) {
        if (generation != bigBannerGeneration_) return;
        error("Big Banner Ad failed to load with error : " + e.message);
    }));
    BigBannerView->load();
}

bool AdCalls::bigBannerReady() const { return isBigBannerLoaded && BigBannerView && CanRequestAds(); }

void AdCalls::showBigBanner() {
    if (!isBigBannerLoaded || !BigBannerView || !mayRequest("big banner")) return;
    // One ad on screen at a time: the small banners step aside while it is up.
    if (familiesPolicy) {
        if (bannerView1) bannerView1->hide();
        if (bannerView2) bannerView2->hide();
    }
    BigBannerView->show();
}

void AdCalls::hideBigBanner() {
    // Hiding shows nothing new, so it needs no consent.
    if (!isBigBannerLoaded || !BigBannerView) return;
    BigBannerView->hide();
    if (familiesPolicy && CanRequestAds()) {
        if (bannerView1) bannerView1->show();
        if (bannerView2) bannerView2->show();
    }
}

void AdCalls::ShowBanner() {
    if (!sdk_.complete() || !mayRequest("banners") || !networkUp("banners")) return;
    RequestBanner1();
    if (TwoBanners) RequestBanner2();
}

void AdCalls::RemoveBanner() {
    try {
        if (bannerView1) {
            bannerView1->destroy();
            bannerView1.reset();
        }
        if (bannerView2) {
            bannerView2->destroy();
            bannerView2.reset();
        }
    } catch (const std::exception& e) {
        error(e.what());
    }
}

// --- rewarded -------------------------------------------------------------------------------

void AdCalls::RequestRewardedAd() {
    if (!mayRequest("rewarded ad")) return;
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd.reset();
        // Until the next one loads there is none to show; a request meanwhile falls back.
        isRewardedAdLoaded = false;
    }
    info("Loading the rewarded ad.");
    sdk_.mobileAds->loadRewarded(
        Admob_Rewarded_Android,
        onGameThread<std::shared_ptr<RewardedAd>, std::optional<AdError>>(
            [this](std::shared_ptr<RewardedAd> ad, std::optional<AdError> err) {
                if (err || !ad) {
                    error("Rewarded ad failed to load an ad with error : " + (err ? err->message : "no ad"));
                    isRewardedAdLoaded = false;
                    return;
                }
                if (withdrawn_) return ad->destroy();
                info("Rewarded ad loaded with response : " + ad->responseInfo());
                if (rewardedAd && rewardedAd != ad) rewardedAd->destroy();
                rewardedAd = ad;
                isRewardedAdLoaded = true;
                ad->onClosed(onGameThread<>([this] {
                    RequestRewardedAd();
                    info("Rewarded ad full screen content closed.");
                }));
            }));
}

void AdCalls::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    if (!sdk_.complete() || !mayRequest("rewarded ad") || !networkUp("rewarded ad")) {
        if (Fail) Fail();
        return;
    }
    successAction = std::move(Success);
    failAction = std::move(Fail);
    info("Adcall Show Rewarded Video Called");
    try {
        if (!isRewardedAdLoaded) {
            if (sdk_.second->isInitialized()) {
                info("Admob rewarded not loaded; showing the Kelvo rewarded placement");
                sdk_.second->show(myRewPlacementId);
            } else {
                info("No rewarded ad loaded anywhere; calling the fail callback");
                if (failAction) failAction();
                RequestRewardedAd();
            }
            return;
        }
        if (rewardedAd && rewardedAd->canShow()) {
            try {
                rewardedAd->show(onGameThread<Reward>([this](Reward) {
                    if (successAction) successAction();
                    info("Rewarded Ad Reward Given");
                }));
            } catch (const std::exception& e) {
                error(e.what());
                error("Inside Show Rewarded Exception");
                RequestRewardedAd();  // the broken ad goes; a new one takes its slot
                return;
            }
            info("Admob Can Show Rewarded true");
        }
    } catch (const std::exception& e) {
        error(e.what());
        error("Inside Show Rewarded Exception");
    }
}

// --- app open -------------------------------------------------------------------------------

void AdCalls::RequestAppOpenAd() {
    if (!mayRequest("app open ad")) return;
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd.reset();
    }
    info("Loading the app open ad.");
    sdk_.mobileAds->loadAppOpen(
        Admob_App_Open_ID1, ScreenOrientation::landscapeLeft,
        onGameThread<std::shared_ptr<AppOpenAd>, std::optional<AdError>>(
            [this](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> err) {
                if (err || !ad) {
                    error("app open ad failed to load an ad with error : " + (err ? err->message : "no ad"));
                    return;
                }
                if (withdrawn_) return ad->destroy();
                info("App open ad loaded with response : " + ad->responseInfo());
                if (appOpenAd && appOpenAd != ad) appOpenAd->destroy();
                appOpenAd = ad;
                ad->onClosed(onGameThread<>([this] {
                    info("App open ad full screen content closed.");
                    RequestAppOpenAd();
                }));
                ad->onFailedToShow(onGameThread<AdError>([this](AdError e) {
                    error("App open ad failed to open full screen content with error : " + e.message);
                }));
            }));
}

bool AdCalls::IsAppOpenAdAvailable() const { return appOpenAd && appOpenAd->canShow(); }

void AdCalls::ShowAppOpenAd() {
    if (!sdk_.complete() || !mayRequest("app open ad") || !networkUp("app open ad")) return;
    if (IsAppOpenAdAvailable()) {
        info("Showing app open ad.");
        try {
            appOpenAd->show();
        } catch (const std::exception& e) {
            error(e.what());
            RequestAppOpenAd();
        }
        return;
    }
    error("App open ad is not ready yet.");
    RequestAppOpenAd();
}

void AdCalls::ShowLaunchAppOpenAd() {
    if (familiesPolicy) {
        info("No app open ad at launch under the families policy.");
        return;
    }
    if (!sdk_.complete() || !mayRequest("app open ad")) return;
    // A network still starting, or an ad still loading, is not waited for: the launch
    // goes on without one.
    if (!IsAppOpenAdAvailable()) {
        info("No app open ad is ready at launch.");
        return;
    }
    ShowAppOpenAd();
}

void AdCalls::OnAppStateChanged(AppState state) {
    info("App State is " + std::string(appStateName(state)));
    door_->post([this, state] {
        if (state == AppState::foreground && IsAppOpenAdAvailable()) ShowAppOpenAd();
    });
}

// --- inspector and privacy ------------------------------------------------------------------

void AdCalls::OpenAdInspector() {
    if (!sdk_.complete()) return;
    info("Opening ad Inspector.");
    sdk_.mobileAds->openAdInspector(onGameThread<std::optional<AdError>>([this](std::optional<AdError> e) {
        if (e)
            info("Ad Inspector failed to open with error: " + e->message);
        else
            info("Ad Inspector opened successfully.");
    }));
}

bool AdCalls::privacyOptionsRequired() const {
    ConsentSdk* c = sdk_.consent;
    return c && (c->privacyOptionsRequired() || consentOutstanding());
}

void AdCalls::OpenPrivacyOptions() {
    ConsentController* c = consent();
    if (!c) {
        error("Failed to show consent privacy form with error: no consent controller");
        return;
    }
    if (consentOutstanding()) {
        offerConsentForm();
        return;
    }
    bool wasAllowed = CanRequestAds(), wasPersonalised = personalised();
    c->ShowPrivacyOptionsForm([this, wasAllowed, wasPersonalised](std::optional<std::string> e) {
        if (e) {
            error("Failed to show consent privacy form with error: " + *e);
            return;
        }
        info("Privacy form opened successfully.");
        onPrivacyChoice(wasAllowed, wasPersonalised);
    });
}

void AdCalls::offerConsentForm() {
    // A parent is there, past the gate: the consent form the boot screen could not show
    // may go up now, if it comes while they still wait.
    info("Privacy options: the consent form is offered.");
    parentFormUntil_ = rt().time() + kParentWaitSeconds;
    if (!gatheringConsent_) GatherConsent();  // otherwise the answer on its way brings it
}

void AdCalls::onPrivacyChoice(bool wasAllowed, bool wasPersonalised) {
    bool nowPersonalised = consentAllowsAds() && personalised();
    if (wasAllowed && wasPersonalised && !nowPersonalised) return takeConsentBack();
    applyRequestConfiguration();
    if (!consentAllowsAds()) return;
    if (withdrawn_ && nowPersonalised) {
        withdrawn_ = false;
        info("Consent given again: ads are asked for as at the start.");
        setSecondNetworkConsent(personalised() && !nonPersonalizedAds);
        if (running() && run_->mobileAdsStarted == true) startRequests();
        return;
    }
    // Consent given here for the first time starts the networks as the boot screen would.
    if (!secondStarted_) InitializeGoogleMobileAds();
}

void AdCalls::takeConsentBack() {
    withdrawn_ = true;
    info("Consent taken back: every ad is removed and none is asked for in this run.");
    RemoveBanner();
    if (BigBannerView) {
        BigBannerView->destroy();
        BigBannerView.reset();
    }
    isBigBannerLoaded = false;
    ++bigBannerGeneration_;  // a load still on its way finds its view gone
    if (interstitial1) interstitial1->destroy(), interstitial1.reset();
    if (rewardedAd) rewardedAd->destroy(), rewardedAd.reset();
    isRewardedAdLoaded = false;
    if (appOpenAd) appOpenAd->destroy(), appOpenAd.reset();
    applyRequestConfiguration();
    setSecondNetworkConsent(false);
}

// --- second network ---------------------------------------------------------------------------

void AdCalls::setSecondNetworkConsent(bool consent) {
    if (!sdk_.second) return;
    SecondNetworkMetaData m;
    m.category = "gdpr";
    m.set("consent", consent);
    sdk_.second->setMetaData(m);
    SecondNetworkMetaData p;
    p.category = "privacy";
    bool limited = !personalised();
    p.set("childDirected", limited || tagForChildDirectedTreatment == ChildDirectedTag::yes);
    p.set("underAgeOfConsent", tagForUnderAgeOfConsent);
    p.set("nonPersonalized", limited || nonPersonalizedAds);
    sdk_.second->setMetaData(p);
}

void AdCalls::loadKelvoInterstitial() {
    if (mayRequest("Kelvo interstitial")) sdk_.second->load(myIntPlacementId);
}
void AdCalls::loadKelvoRewarded() {
    if (mayRequest("Kelvo rewarded")) sdk_.second->load(myRewPlacementId);
}

void AdCalls::onInitializationComplete() {
    loadKelvoInterstitial();
    loadKelvoRewarded();
    info("Kelvo Ads initialization complete.");
}

void AdCalls::onInitializationFailed(const std::string& e, const std::string& message) {
    info("Kelvo Ads initialization failed: " + e + " - " + message);
}

void AdCalls::onAdLoaded(const std::string& placement) { info("Kelvo ad loaded: " + placement); }

void AdCalls::onAdFailedToLoad(const std::string& placement, const std::string& e, const std::string& message) {
    info("Kelvo ad failed to load: " + placement + " - " + e + " - " + message);
}

void AdCalls::onShowStart(const std::string& placement) { info("Kelvo show started: " + placement); }

void AdCalls::onShowClick(const std::string& placement) { info("Kelvo show clicked: " + placement); }

void AdCalls::onShowFailure(const std::string& placement, const std::string& e, const std::string& message) {
    info("Kelvo show failed: " + placement + " - " + e + " - " + message);
}

void AdCalls::onShowComplete(const std::string& placement, ShowCompletionState state) {
    if (placement == myIntPlacementId) {
        loadKelvoInterstitial();
        info("Kelvo interstitial completed.");
    }
    if (placement == myRewPlacementId) {
        // The reward is granted however the show ended, skipped included.
        if (successAction) successAction();
        loadKelvoRewarded();
        info("Kelvo rewarded completed.");
    }
    info("Kelvo show complete: " + placement + " " + std::string(completionStateName(state)));
}

}  // namespace dy
