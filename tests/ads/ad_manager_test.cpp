// The ad manager's algorithms over scripted SDKs that answer only when told, on the test's
// own thread: start-up and consent, the single pending retry, each ad kind with its
// fallback, and the exact diagnostic lines.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "ad_rig.h"
#include "ads/vask_ad_handler.h"
#include "fake_ad_sdks.h"

namespace dy::test {
namespace {

using Lines = std::vector<std::string>;

// Each test plays the SDKs' side by hand: it sets a field on a fake, calls a callback the manager
// handed over, and then runs rig.frame(), because the manager takes in an answer on its next
// frame. An assertion placed between the callback and the frame therefore checks that nothing has
// happened yet.
class AdManager : public ::testing::Test {
protected:
    // The fakes are put in place in the constructor, so they are already there when a test calls
    // rig.build() and the manager comes to life.
    AdManager() { rig.useSdks(sdks); }

    // Consent is answered, the primary network starts and the first loads go out.
    void startUp(const std::function<void(AdCalls&)>& configure = {}) {
        // configure is passed to build() and not applied afterwards, so a test's settings are in
        // the manager before the first frame runs and before a request can go out with the
        // defaults.
        rig.build(configure);
        rig.frame();
        consent.allowed = true;
        consent.status = ConsentStatus::notRequired;
        consent.pendingUpdate(std::nullopt);
        rig.frame();
        // The check guards the back() call below, which must not run on an empty list.
        ASSERT_EQ(mobile.inits.size(), 1u);
        mobile.inits.back()(InitializationStatus{"ready"});
        // Two frames are needed. The first brings the network's answer to the game thread and the
        // second sends the first loads, rewarded and app open. With one frame a test would find
        // nothing to answer.
        rig.frame();
        rig.frame();
    }
    // ...and 7 s later the interstitial and the banners.
    void startUpFully(const std::function<void(AdCalls&)>& configure = {}) {
        startUp(configure);
        // The delayed requests are due 7 s after the start, so 7.1 s goes just past that point.
        // The rewarded and app open requests from startUp() are still unanswered afterwards,
        // unless the test answers them.
        rig.run(7.1);
    }
    // To be used after rig.build(), and not once a test has destroyed the manager's object.
    AdCalls& ads() { return *rig.ads; }

    FakeMobileAds mobile;
    FakeConsent consent;
    FakeSecondNetwork second;
    // This holds the addresses of the three fakes above. Members are built in order and destroyed
    // in reverse, so the rig, declared last, goes first, while the fakes it was given still exist.
    // Keep this order when adding members.
    AdSdks sdks{&mobile, &consent, &second};
    AdRig rig;
};

TEST_F(AdManager, StartsInOrderAndGivesTheBootScreenItsGoAheadWhenThePrimaryNetworkIsUp) {
    rig.build();
    rig.frame();
    EXPECT_TRUE(mobile.pause);
    EXPECT_TRUE(mobile.gameThreadEvents);
    EXPECT_EQ(mobile.config.testDeviceIds, (Lines{"SIMULATOR", ""}));
    // A children's game: every request is child-directed, under age, rated for everyone
    // and not personalised unless the scene data says otherwise.
    EXPECT_EQ(mobile.config.tagForChildDirectedTreatment, ChildDirectedTag::yes);
    EXPECT_TRUE(mobile.config.tagForUnderAgeOfConsent);
    EXPECT_EQ(mobile.config.maxAdContentRating, MaxAdContentRating::G);
    EXPECT_TRUE(mobile.config.nonPersonalizedAds);
    ASSERT_EQ(consent.updates.size(), 1u);
    EXPECT_TRUE(consent.updates[0].tagForUnderAgeOfConsent);
    EXPECT_EQ(consent.updates[0].debugGeography, DebugGeography::disabled);
    EXPECT_EQ(consent.updates[0].testDeviceIds, (Lines{"SIMULATOR", ""}));
    EXPECT_TRUE(mobile.inits.empty());  // no consent yet

    consent.allowed = true;
    consent.status = ConsentStatus::notRequired;
    consent.pendingUpdate(std::nullopt);  // on the SDK's side: nothing happens until the next frame
    EXPECT_TRUE(mobile.inits.empty());
    rig.frame();
    ASSERT_EQ(mobile.inits.size(), 1u);
    EXPECT_EQ(second.inits, Lines{"game-1"});
    EXPECT_TRUE(second.testMode);
    EXPECT_FALSE(rig.goAhead());

    mobile.inits[0](InitializationStatus{"ready"});
    rig.frame();
    EXPECT_TRUE(rig.goAhead());
    EXPECT_EQ(AdRunState::of(*rig.rt).mobileAdsStarted, std::optional<bool>(true));
    EXPECT_EQ(mobile.pending("rewarded"), 0u);  // the first loads wait for the next frame
    rig.frame();
    EXPECT_EQ(mobile.pending("rewarded"), 1u);
    EXPECT_EQ(mobile.pending("app open"), 1u);
    EXPECT_EQ(mobile.orientation, ScreenOrientation::landscapeLeft);

    rig.run(6.9);
    EXPECT_EQ(mobile.pending("interstitial"), 0u);
    EXPECT_TRUE(mobile.banners.empty());
    rig.run(0.2);
    EXPECT_EQ(mobile.pending("interstitial"), 1u);
    EXPECT_EQ(mobile.banners.size(), 2u);  // banner 1 and the big banner; no banner 2
    EXPECT_EQ(rig.texts(),
              (Lines{"Google Mobile Ads gathering consent.", "Google Mobile Ads consent updated: NotRequired",
                     "Google Mobile Ads Initializing.", "Google Mobile Ads initialization complete.",
                     "Loading the rewarded ad.", "Loading the app open ad.", "Loading the interstitial ad1.",
                     "Banner Ad 1 Req", "Big Banner Ad Req"}));
}

// One row gives the unit expected in each of the six slots, plus the TestAds setting that should
// lead to it.
struct UnitCase {
    const char* name;
    bool testAds;
    const char *interstitial, *banner1, *banner2, *bigBanner, *rewarded, *appOpen;
};
// GoogleTest finds PrintTo through the argument's namespace and uses it when it reports a
// parameter. Without it a failing row would be printed as raw bytes. The other case types with a
// PrintTo have it for the same reason.
void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

class AdUnits : public AdManager, public ::testing::WithParamInterface<UnitCase> {};

// The custom units are filled in for both rows. In the test_mode row they must therefore be
// overridden, which shows that TestAds wins even when a game has its own units configured.
TEST_P(AdUnits, EveryRequestUsesItsUnitAndTestModeReplacesAllSix) {
    const UnitCase& c = GetParam();
    startUpFully([&](AdCalls& a) {
        a.TestAds = c.testAds;
        a.TwoBanners = true;
        a._bannerType = AdSizes::SmartBanner;
        a._bannerPosition1 = AdPosition::topLeft;
        a._bannerPosition2 = AdPosition::bottomRight;
        a.Admob_Interstitial_Android = "my-interstitial";
        a.Admob_Banner_Android1 = "my-banner-1";
        a.Admob_Banner_Android2 = "my-banner-2";
        a.Admob_Big_Banner_Android = "my-big-banner";
        a.Admob_Rewarded_Android = "my-rewarded";
        a.Admob_App_Open_ID1 = "my-app-open";
    });
    // Comparing with a one-element list checks two things at once: the unit, and that a single
    // request was sent for that kind during the full start.
    EXPECT_EQ(mobile.requested("interstitial"), Lines{c.interstitial});
    EXPECT_EQ(mobile.requested("rewarded"), Lines{c.rewarded});
    EXPECT_EQ(mobile.requested("app open"), Lines{c.appOpen});
    ASSERT_EQ(mobile.banners.size(), 3u);
    EXPECT_EQ(mobile.banners[0]->unit, c.banner1);
    EXPECT_EQ(mobile.banners[0]->size, BannerSize::smartBanner);
    EXPECT_EQ(mobile.banners[0]->position, AdPosition::topLeft);
    // Banners are listed in the order of creation: the first small one, the big one, then the
    // second small one, which exists because TwoBanners is set. That is why the big banner is at
    // index 1 here and in the later tests, whether or not there is a second small banner.
    EXPECT_EQ(mobile.banners[1]->unit, c.bigBanner);
    EXPECT_EQ(mobile.banners[1]->size, BannerSize::mediumRectangle);
    // The configuration above sets no size or position for the big banner. The small banners'
    // smartBanner and corner settings must not spill over to it.
    EXPECT_EQ(mobile.banners[1]->position, AdPosition::bottomLeft);
    EXPECT_EQ(mobile.banners[2]->unit, c.banner2);
    EXPECT_EQ(mobile.banners[2]->size, BannerSize::smartBanner);
    EXPECT_EQ(mobile.banners[2]->position, AdPosition::bottomRight);
    EXPECT_EQ(second.testMode, c.testAds);
}

INSTANTIATE_TEST_SUITE_P(Modes, AdUnits,
                         ::testing::Values(UnitCase{"test_mode", true, AdCalls::kTestInterstitial, AdCalls::kTestBanner,
                                                    AdCalls::kTestBanner, AdCalls::kTestBanner, AdCalls::kTestRewarded,
                                                    AdCalls::kTestAppOpen},
                                           UnitCase{"own_units", false, "my-interstitial", "my-banner-1", "my-banner-2",
                                                    "my-big-banner", "my-rewarded", "my-app-open"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The units are written out here because the test_mode row compares the manager with these same
// constants and would not notice if one of them were changed. A wrong unit would otherwise first
// show up as failed loads on a device.
TEST(AdTestUnits, AreTheNetworksPublicSampleUnits) {
    EXPECT_STREQ(AdCalls::kTestInterstitial, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_STREQ(AdCalls::kTestBanner, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_STREQ(AdCalls::kTestRewarded, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_STREQ(AdCalls::kTestAppOpen, "ca-app-pub-3940256099942544/9257395921");
}

// --- consent ---------------------------------------------------------------------------------

struct ConsentCase {
    const char* name;
    std::optional<std::string> updateError;
    bool allowedAfterUpdate;
    std::optional<std::string> formError;  // only when a form was needed
    bool allowedAfterForm;
    bool networksStart;
    Lines lines;
    std::string popup;
    std::optional<std::string> formLoadError = std::nullopt;
};
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class Consent : public AdManager, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(Consent, OnlyPermissionToRequestAdsStartsTheNetworks) {
    const ConsentCase& c = GetParam();
    rig.build();
    rig.frame();
    consent.allowed = c.allowedAfterUpdate;
    consent.status = c.allowedAfterUpdate ? ConsentStatus::notRequired : ConsentStatus::required;
    consent.pendingUpdate(c.updateError ? std::optional<FormError>(FormError{1, *c.updateError}) : std::nullopt);
    rig.frame();
    bool formNeeded = !c.updateError && !c.allowedAfterUpdate;
    EXPECT_EQ(consent.formLoads, formNeeded ? 1 : 0);
    bool formShown = false;
    if (formNeeded) {
        EXPECT_EQ(consent.formRequests, 0);  // not on screen before it has loaded
        consent.pendingFormLoad(c.formLoadError ? std::optional<FormError>(FormError{3, *c.formLoadError})
                                                : std::nullopt);
        rig.frame();
        formShown = !c.formLoadError;
        EXPECT_EQ(consent.formRequests, formShown ? 1 : 0);
    }
    if (formShown) {
        consent.allowed = c.allowedAfterForm;
        consent.status = ConsentStatus::obtained;
        consent.pendingForm(c.formError ? std::optional<FormError>(FormError{2, *c.formError}) : std::nullopt);
        rig.frame();
    }
    EXPECT_EQ(mobile.inits.size(), c.networksStart ? 1u : 0u);
    EXPECT_EQ(second.inits.size(), c.networksStart ? 1u : 0u);
    EXPECT_EQ(rig.texts(), c.lines);
    // The menu follows a form's answer at once; otherwise the go-ahead waits for the
    // primary network's start.
    EXPECT_EQ(rig.goAhead(), formShown && !c.formError);
    EXPECT_EQ(rig.popup->activeSelf(), !c.popup.empty());
    EXPECT_EQ(rig.popupText(), c.popup);
    if (!c.popup.empty()) {
        EXPECT_TRUE(rig.errorLogged(c.lines.back()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Consent,
    ::testing::Values(
        ConsentCase{"update_fails",
                    "no route",
                    false,
                    std::nullopt,
                    false,
                    false,
                    {"Google Mobile Ads gathering consent.", "Failed to gather consent with error: no route"},
                    "no route"},
        ConsentCase{"no_form_needed",
                    std::nullopt,
                    true,
                    std::nullopt,
                    false,
                    true,
                    {"Google Mobile Ads gathering consent.", "Google Mobile Ads consent updated: NotRequired",
                     "Google Mobile Ads Initializing."},
                    ""},
        ConsentCase{"form_agreed",
                    std::nullopt,
                    false,
                    std::nullopt,
                    true,
                    true,
                    {"Google Mobile Ads gathering consent.", "The consent form is shown.",
                     "Google Mobile Ads consent updated: Obtained",
                     "Google Mobile Ads Initializing."},
                    ""},
        // As with the real SDK, a refusal completes the form too: limited ads may be requested.
        ConsentCase{"form_refused",
                    std::nullopt,
                    false,
                    std::nullopt,
                    true,
                    true,
                    {"Google Mobile Ads gathering consent.", "The consent form is shown.",
                     "Google Mobile Ads consent updated: Obtained",
                     "Google Mobile Ads Initializing."},
                    ""},
        ConsentCase{"form_not_completed",
                    std::nullopt,
                    false,
                    std::nullopt,
                    false,
                    false,
                    {"Google Mobile Ads gathering consent.", "The consent form is shown.",
                     "Google Mobile Ads consent updated: Obtained"},
                    ""},
        ConsentCase{"form_fails_to_load",
                    std::nullopt,
                    false,
                    std::nullopt,
                    false,
                    false,
                    {"Google Mobile Ads gathering consent.", "Failed to gather consent with error: no form"},
                    "no form",
                    "no form"},
        ConsentCase{"form_fails",
                    std::nullopt,
                    false,
                    "form broke",
                    false,
                    false,
                    {"Google Mobile Ads gathering consent.", "The consent form is shown.",
                     "Failed to gather consent with error: form broke"},
                    "form broke"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST with its own objects, since the fixture builds its rig with the default argument
// and this case needs AdRig(false). The SDKs are in place and would answer, so the empty lists
// show that the manager did not ask them. The game must not be held at the boot screen for an
// answer that cannot come.
TEST(AdManagerOffline, GoesAheadAtOnceWithoutConsentOrNetworks) {
    FakeMobileAds mobile;
    FakeConsent consent;
    FakeSecondNetwork second;
    AdSdks sdks{&mobile, &consent, &second};
    AdRig rig(false);
    rig.useSdks(sdks);
    rig.build();
    rig.frame();
    EXPECT_TRUE(rig.goAhead());
    EXPECT_TRUE(consent.updates.empty());
    EXPECT_TRUE(mobile.inits.empty());
    EXPECT_TRUE(rig.texts().empty());
}

TEST_F(AdManager, ConsentFromAnEarlierRunStartsAtOnceAndTheConsentPathThenDoesNothing) {
    consent.allowed = true;
    consent.status = ConsentStatus::obtained;
    rig.build();
    rig.frame();
    ASSERT_EQ(mobile.inits.size(), 1u);
    consent.pendingUpdate(std::nullopt);
    rig.frame();
    EXPECT_EQ(mobile.inits.size(), 1u);
    EXPECT_EQ(second.inits.size(), 1u);
    EXPECT_EQ(rig.texts(), (Lines{"Google Mobile Ads gathering consent.", "Google Mobile Ads Initializing.",
                                  "Google Mobile Ads consent updated: Obtained"}));
}

// --- the retry of a failed start -----------------------------------------------------------

TEST_F(AdManager, AFailedStartIsRetriedOnRealTimeWithOneRetryPendingAtATime) {
    consent.allowed = true;  // earlier consent: the start goes out before the consent path answers
    rig.build();
    rig.frame();
    ASSERT_EQ(mobile.inits.size(), 1u);
    mobile.inits[0](std::nullopt);
    rig.frame();
    EXPECT_TRUE(rig.errorLogged("Google Mobile Ads initialization failed."));
    EXPECT_FALSE(AdRunState::of(*rig.rt).mobileAdsStarted.has_value());
    EXPECT_TRUE(ads().initializedCalled);
    double failedAt = rig.real;

    // A second later the consent path starts again while the retry waits, and that start
    // fails too: still only the one retry.
    rig.run(1);
    consent.pendingUpdate(std::nullopt);
    rig.frame();
    ASSERT_EQ(mobile.inits.size(), 2u);
    mobile.inits[1](std::nullopt);
    rig.frame();
    EXPECT_EQ(rig.count("Google Mobile Ads initialization failed."), 2u);

    // Game time alone does not bring it on.
    rig.realClockRuns = false;
    rig.run(20);
    EXPECT_EQ(mobile.inits.size(), 2u);
    rig.realClockRuns = true;
    while (rig.real < failedAt + 4.9) rig.frame();
    EXPECT_EQ(mobile.inits.size(), 2u);
    while (mobile.inits.size() < 3 && rig.real < failedAt + 6) rig.frame();
    ASSERT_EQ(mobile.inits.size(), 3u);
    EXPECT_NEAR(rig.real, failedAt + 5, 1.5 / 60);
    EXPECT_FALSE(ads().initializedCalled);

    // The retry fails at once: the next one waits its own, longer time; no second retry
    // was left waiting from the failure in between.
    mobile.inits[2](std::nullopt);
    rig.frame();
    double failedAgainAt = rig.real;
    while (rig.real < failedAgainAt + 9.9) rig.frame();
    EXPECT_EQ(mobile.inits.size(), 3u);
    while (rig.real < failedAgainAt + 10.05) rig.frame();
    ASSERT_EQ(mobile.inits.size(), 4u);
    rig.run(12);
    EXPECT_EQ(mobile.inits.size(), 4u);  // that start is under way; nothing more is sent

    EXPECT_FALSE(rig.goAhead());
    mobile.inits[3](InitializationStatus{"ready"});
    rig.frame();
    EXPECT_TRUE(rig.goAhead());
}

// A network that never starts is asked again after 5 s, then twice as long each time, never
// more than 5 minutes apart, so a phone without it is not kept busy for nothing.
TEST_F(AdManager, RetriesOfAStartThatKeepsFailingBackOff) {
    consent.allowed = true;
    rig.build();
    rig.frame();
    std::vector<double> waits;
    double failedAt = 0;
    auto failUntil = [&](size_t starts) {
        while (mobile.inits.size() < starts) {
            size_t before = mobile.inits.size();
            mobile.inits.back()(std::nullopt);
            rig.frame();
            failedAt = rig.real;
            while (mobile.inits.size() == before && rig.real < failedAt + 400) rig.frame();
            ASSERT_EQ(mobile.inits.size(), before + 1);
            waits.push_back(std::round(rig.real - failedAt));
        }
    };
    failUntil(10);
    EXPECT_EQ(waits, (std::vector<double>{5, 10, 20, 40, 80, 160, 300, 300, 300}));
    EXPECT_EQ(rig.count("Google Mobile Ads start retried in 300 s."), 3u);
    mobile.inits.back()(InitializationStatus{"ready"});
    rig.frame();
    EXPECT_TRUE(rig.goAhead());
}

// --- interstitial ----------------------------------------------------------------------------

enum class Loaded { notYet, showable, used, failed, throwsOnShow };

// A row sets the state of both networks and lists what a single show request must do. The log and
// the calls to the second network are taken from that request on, not from the start-up.
struct InterstitialCase {
    const char* name;
    Loaded loaded;
    bool secondReady;
    int shows;
    Lines lines;  // from the show request on
    Lines secondCalls;
    // The start-up leaves one load under way. A show that finds no usable ad sends another: 2 are
    // pending if the first was never answered, 1 if it was answered with a used ad or a failure,
    // and 0 if the ad was shown.
    size_t primaryLoadsPending;
};
void PrintTo(const InterstitialCase& c, std::ostream* os) { *os << c.name; }

class Interstitial : public AdManager, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(Interstitial, ShowsThePrimaryAdOrFallsBackToTheSecondNetwork) {
    const InterstitialCase& c = GetParam();
    startUpFully();
    std::shared_ptr<FakeAdState> ad;
    if (c.loaded == Loaded::failed) {
        mobile.answer("interstitial", AdError{3, "No fill."});
    } else if (c.loaded != Loaded::notYet) {
        ad = mobile.answer("interstitial");
        ad->showable = c.loaded != Loaded::used;
        ad->throwOnShow = c.loaded == Loaded::throwsOnShow;
    }
    rig.frame();
    second.initialized = c.secondReady;
    second.calls.clear();
    size_t mark = rig.lines.size();
    VaskAdHandler::showSuccessInterstitial(*rig.rt);
    EXPECT_EQ(rig.texts(mark), c.lines);
    EXPECT_EQ(second.calls, c.secondCalls);
    EXPECT_EQ(ad ? ad->shows : 0, c.shows);
    EXPECT_EQ(mobile.pending("interstitial"), c.primaryLoadsPending);
}

// The lines are compared as whole strings, so the wording here and in the manager must change
// together. In kNoSecond the second network's line comes first: it is tried before the new primary
// load is requested.
const Lines kFallbackToSecond = {"Loading the interstitial ad1.", "Admob not Loaded"};
const Lines kNoSecond = {"No Interstital was Loaded", "Loading the interstitial ad1.", "Admob not Loaded"};

// In show_throws the second network is ready and still gets no call: a show that breaks is logged
// and the ad replaced, with no fallback in the same visit. When the second network isn't ready,
// the request turns into a load of its placement, for a later visit.
INSTANTIATE_TEST_SUITE_P(
    Paths, Interstitial,
    ::testing::Values(
        InterstitialCase{"loaded", Loaded::showable, true, 1, {}, {}, 0},
        InterstitialCase{
            "not_loaded_second_ready", Loaded::notYet, true, 0, kFallbackToSecond, {"show Interstitial_Android"}, 2},
        InterstitialCase{
            "not_loaded_second_not_ready", Loaded::notYet, false, 0, kNoSecond, {"load Interstitial_Android"}, 2},
        InterstitialCase{"used_up", Loaded::used, true, 0, kFallbackToSecond, {"show Interstitial_Android"}, 1},
        InterstitialCase{"load_failed", Loaded::failed, false, 0, kNoSecond, {"load Interstitial_Android"}, 1},
        // The broken ad leaves its slot for a new one instead of failing on every visit.
        InterstitialCase{"show_throws", Loaded::throwsOnShow, true, 0, {"fake show failure", "Loading the interstitial ad1."},
                         {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManager, InterstitialLoadLinesAndAClosedAdIsReplaced) {
    startUpFully();
    size_t mark = rig.lines.size();
    mobile.answer("interstitial", AdError{3, "No fill."});
    rig.frame();
    EXPECT_TRUE(rig.errorLogged("interstitial ad1 failed to load an ad with error : No fill."));
    // A failed load is not repeated by itself. The next show request is what asks for a new ad,
    // and it also logs that the second network had nothing, as that network was never reported
    // ready here.
    ads().showInterstitial();  // asks for a new one
    auto ad = mobile.answer("interstitial");
    rig.frame();
    ads().showInterstitial();
    ASSERT_EQ(ad->shows, 1);
    // The SDK reports the close, and on the next frame the manager destroys the ad and requests
    // its successor. An ad can be shown once, so keeping it would leave the slot filled with
    // something unusable.
    ad->closed();
    rig.frame();
    EXPECT_TRUE(ad->destroyed);
    EXPECT_EQ(mobile.pending("interstitial"), 1u);
    EXPECT_EQ(
        rig.texts(mark),
        (Lines{"interstitial ad1 failed to load an ad with error : No fill.", "No Interstital was Loaded",
               "Loading the interstitial ad1.", "Admob not Loaded",
               "Interstitial ad1 loaded with response : fake response for " + std::string(AdCalls::kTestInterstitial),
               "Interstitial ad1 full screen content closed.", "Loading the interstitial ad1."}));
}

// There is one slot for the interstitial but nothing stops two loads from overlapping. Both
// answers are taken in during the same frame; the later one takes the slot, and the one it
// displaces must be destroyed then, since the manager no longer holds it afterwards.
TEST_F(AdManager, OfTwoInterstitialsLoadingAtOnceTheLastAnswerIsKeptAndTheOtherDestroyed) {
    startUpFully();
    ads().showInterstitial();  // a second load while the first is under way
    auto first = mobile.answer("interstitial");
    auto last = mobile.answer("interstitial");
    rig.frame();
    EXPECT_TRUE(first->destroyed);
    EXPECT_FALSE(last->destroyed);
    ads().showInterstitial();
    EXPECT_EQ(last->shows, 1);
}

// --- banners ---------------------------------------------------------------------------------

TEST_F(AdManager, TheBigBannerShowsOnlyWhenAskedAndOnlyOnceItHasLoaded) {
    startUpFully();
    ASSERT_EQ(mobile.banners.size(), 2u);
    FakeBannerState& big = *mobile.banners[1];
    EXPECT_EQ(big.loads, 1);
    EXPECT_TRUE(big.createdHidden);  // never seen for a frame before it is asked for
    EXPECT_FALSE(mobile.banners[0]->createdHidden);
    VaskAdHandler::showMREC(*rig.rt);
    VaskAdHandler::hideMREC(*rig.rt);
    EXPECT_EQ(big.shows + big.hides, 0);  // not loaded: nothing

    big.loaded();
    rig.frame();
    EXPECT_TRUE(ads().isBigBannerLoaded);
    EXPECT_EQ(big.hides, 1);  // loaded hidden: it never shows by itself
    EXPECT_EQ(big.shows, 0);
    EXPECT_EQ(rig.count("Big Banner Ad Loaded"), 1u);
    VaskAdHandler::showMREC(*rig.rt);
    EXPECT_EQ(big.shows, 1);
    VaskAdHandler::hideMREC(*rig.rt);
    EXPECT_EQ(big.hides, 2);
}

TEST_F(AdManager, ABigBannerThatFailsToLoadIsLoggedAndNeverShown) {
    startUpFully();
    FakeBannerState& big = *mobile.banners[1];
    big.failed(AdError{3, "No fill."});
    rig.frame();
    EXPECT_TRUE(rig.errorLogged("Big Banner Ad failed to load with error : No fill."));
    EXPECT_FALSE(VaskAdHandler::mrecReady(*rig.rt));
    VaskAdHandler::showMREC(*rig.rt);
    EXPECT_EQ(big.shows, 0);
}

// A call, the name used in the failure message, and the one line the call may log.
struct NoConsentCall {
    const char* name;
    std::function<void()> call;
    const char* line;
};

// Consent taken back after the start (the privacy options): nothing more goes out.
TEST_F(AdManager, WithoutConsentEveryRequestReturnsWithOneLine) {
    startUpFully([](AdCalls& a) { a.TwoBanners = true; });
    for (auto& b : mobile.banners) b->loaded ? b->loaded() : void();
    rig.frame();
    consent.allowed = false;
    const std::vector<NoConsentCall> calls = {
        {"app open", [this] { VaskAdHandler::ShowOpenAd(*rig.rt); }, "Ads may not be requested: app open ad skipped."},
        {"big banner", [this] { VaskAdHandler::showMREC(*rig.rt); }, "Ads may not be requested: big banner skipped."},
        {"interstitial", [this] { VaskAdHandler::showSuccessInterstitial(*rig.rt); },
         "Ads may not be requested: interstitial skipped."},
        {"rewarded", [this] { ads().ShowRewardedAd({}, {}); }, "Ads may not be requested: rewarded ad skipped."},
        {"banners", [this] { ads().ShowBanner(); }, "Ads may not be requested: banners skipped."},
        {"remaining", [this] { ads().InitializeRemainingAds(); },
         "Ads may not be requested: the interstitial and the banners skipped."},
    };
    size_t loadsBefore = mobile.history.size(), bannersBefore = mobile.banners.size();
    second.calls.clear();
    for (auto& c : calls) {
        size_t mark = rig.lines.size();
        c.call();
        EXPECT_EQ(rig.texts(mark), Lines{c.line}) << c.name;
    }
    EXPECT_EQ(mobile.history.size(), loadsBefore);
    EXPECT_EQ(mobile.banners.size(), bannersBefore);
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(mobile.banners[1]->shows, 0);
}

TEST_F(AdManager, RemoveBannerDestroysBothSmallBannersAndShowBannerAsksAgain) {
    startUpFully([](AdCalls& a) { a.TwoBanners = true; });
    ASSERT_EQ(mobile.banners.size(), 3u);
    VaskAdHandler::hideBanner(*rig.rt);
    EXPECT_TRUE(mobile.banners[0]->destroyed);
    EXPECT_TRUE(mobile.banners[2]->destroyed);
    EXPECT_FALSE(mobile.banners[1]->destroyed);  // the big banner stays
    EXPECT_EQ(ads().bannerView1, nullptr);
    ads().ShowBanner();
    ASSERT_EQ(mobile.banners.size(), 5u);
    EXPECT_EQ(mobile.banners[3]->loads, 1);
    EXPECT_EQ(mobile.banners[4]->loads, 1);
    EXPECT_EQ(rig.count("Banner Ad 1 Req"), 2u);
    EXPECT_EQ(rig.count("Banner Ad 2 Req"), 2u);
}

// --- rewarded --------------------------------------------------------------------------------

struct RewardedCase {
    // successes and failures count the two callbacks given to ShowRewardedAd() during the test
    // body. In the second_network row both are 0 because that outcome arrives later, through the
    // network's listener.
    const char* name;
    Loaded loaded;
    bool secondReady;
    Lines lines;  // from the show request on
    int successes, failures;
};
void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }

class Rewarded : public AdManager, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(Rewarded, ShowsThePrimaryAdOrTheSecondNetworksOrCallsTheFailure) {
    const RewardedCase& c = GetParam();
    // The short start-up is enough, since the rewarded load goes out with the first loads and not
    // after the 7 s delay.
    startUp();
    std::shared_ptr<FakeAdState> ad;
    if (c.loaded != Loaded::notYet) {
        ad = mobile.answer("rewarded");
        ad->throwOnShow = c.loaded == Loaded::throwsOnShow;
        rig.frame();
    }
    second.initialized = c.secondReady;
    int successes = 0, failures = 0;
    size_t mark = rig.lines.size();
    ads().ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
    // The reward callback is present only if the show got through. When nothing was loaded there
    // is no ad, and when the show throws there is no callback, so the reward step is skipped in
    // those rows.
    if (ad && ad->earned) {
        ad->earned(Reward{"coins", 1});
        rig.frame();
    }
    EXPECT_EQ(rig.texts(mark), c.lines);
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(failures, c.failures);
}

// In the nothing_anywhere row the failure is reported first and a new load requested after it. The
// second_network row requests no further primary load; the one from the start is still under way.
INSTANTIATE_TEST_SUITE_P(
    Paths, Rewarded,
    ::testing::Values(
        RewardedCase{"loaded",
                     Loaded::showable,
                     false,
                     {"Adcall Show Rewarded Video Called", "Admob Can Show Rewarded true", "Rewarded Ad Reward Given"},
                     1,
                     0},
        RewardedCase{
            "second_network",
            Loaded::notYet,
            true,
            {"Adcall Show Rewarded Video Called", "Admob rewarded not loaded; showing the Kelvo rewarded placement"},
            0,
            0},
        RewardedCase{"nothing_anywhere",
                     Loaded::notYet,
                     false,
                     {"Adcall Show Rewarded Video Called", "No rewarded ad loaded anywhere; calling the fail callback",
                      "Loading the rewarded ad."},
                     0,
                     1},
        RewardedCase{"show_throws",
                     Loaded::throwsOnShow,
                     false,
                     {"Adcall Show Rewarded Video Called", "fake show failure", "Inside Show Rewarded Exception",
                      "Loading the rewarded ad."},
                     0,
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManager, TheSecondNetworksRewardedCompletionGrantsTheRewardEvenWhenSkipped) {
    startUp();
    second.initialized = true;
    int successes = 0;
    ads().ShowRewardedAd([&] { ++successes; }, [] {});
    EXPECT_EQ(second.calls.back(), "show Rewarded_Android");
    second.calls.clear();
    size_t mark = rig.lines.size();
    // The listener call only queues the event. The next frame runs the success callback and then
    // reloads the placement for the next request, so the game's callback runs on the game thread.
    // The reward's log line comes before the general completion line.
    second.listener->onShowComplete("Rewarded_Android", ShowCompletionState::skipped);
    EXPECT_EQ(successes, 0);  // not on the network's thread
    rig.frame();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(second.calls, Lines{"load Rewarded_Android"});
    EXPECT_EQ(rig.texts(mark), (Lines{"Kelvo rewarded completed.", "Kelvo show complete: Rewarded_Android SKIPPED"}));
}

// The replacement requested when the ad closes is answered with a failure, and the loaded flag has
// to follow it down. Otherwise the game would offer a reward that can't be shown.
TEST_F(AdManager, ARewardedAdClosedIsReplacedAndAFailedLoadClearsIt) {
    startUp();
    auto ad = mobile.answer("rewarded");
    rig.frame();
    EXPECT_TRUE(ads().isRewardedAdLoaded);
    ads().ShowRewardedAd({}, {});
    size_t mark = rig.lines.size();
    ad->closed();
    rig.frame();
    EXPECT_TRUE(ad->destroyed);
    mobile.answer("rewarded", AdError{3, "No fill."});
    rig.frame();
    EXPECT_FALSE(ads().isRewardedAdLoaded);
    // For this kind the new load is requested before the close is logged; the interstitial logs
    // the close first. The order is checked as it is.
    EXPECT_EQ(rig.texts(mark), (Lines{"Loading the rewarded ad.", "Rewarded ad full screen content closed.",
                                      "Rewarded ad failed to load an ad with error : No fill."}));
    EXPECT_TRUE(rig.errorLogged("Rewarded ad failed to load an ad with error : No fill."));
}

// --- app open --------------------------------------------------------------------------------

TEST_F(AdManager, AppOpenShowsWhenAvailableOtherwiseAsksForOne) {
    startUp();
    size_t mark = rig.lines.size();
    VaskAdHandler::ShowOpenAd(*rig.rt);  // still loading: the launch goes on without one
    EXPECT_EQ(mobile.pending("app open"), 1u);
    ads().ShowAppOpenAd();  // any other time a missing one is asked for again
    EXPECT_TRUE(rig.errorLogged("App open ad is not ready yet."));
    EXPECT_EQ(mobile.pending("app open"), 2u);
    mobile.answer("app open", AdError{3, "No fill."});
    auto ad = mobile.answer("app open");
    rig.frame();
    EXPECT_TRUE(ads().IsAppOpenAdAvailable());
    VaskAdHandler::ShowOpenAd(*rig.rt);
    EXPECT_EQ(ad->shows, 1);
    ad->failedToShow(AdError{1, "activity gone"});
    ad->closed();
    rig.frame();
    EXPECT_EQ(mobile.pending("app open"), 1u);
    EXPECT_EQ(
        rig.texts(mark),
        (Lines{"No app open ad is ready at launch.", "App open ad is not ready yet.", "Loading the app open ad.",
               "app open ad failed to load an ad with error : No fill.",
               "App open ad loaded with response : fake response for " + std::string(AdCalls::kTestAppOpen),
               "Showing app open ad.", "App open ad failed to open full screen content with error : activity gone",
               "App open ad full screen content closed.", "Loading the app open ad."}));
    EXPECT_TRUE(rig.errorLogged("App open ad failed to open full screen content with error : activity gone"));
}

// registered is the appOpenOnForeground setting. When it is off, the manager must not subscribe to
// app state changes, and state and adLoaded play no part.
struct ForegroundCase {
    const char* name;
    bool registered;
    AppState state;
    bool adLoaded;
    int shows;
};
void PrintTo(const ForegroundCase& c, std::ostream* os) { *os << c.name; }

class Foreground : public AdManager, public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(Foreground, ALoadedAppOpenAdShowsWhenTheAppComesBack) {
    const ForegroundCase& c = GetParam();
    startUp([&](AdCalls& a) { a.appOpenOnForeground = c.registered; });
    ASSERT_EQ(mobile.stateHandlers.size(), c.registered ? 1u : 0u);
    std::shared_ptr<FakeAdState> ad = c.adLoaded ? mobile.answer("app open") : nullptr;
    rig.frame();
    // Without a subscription there is no handler to call and no token to give back, so the row
    // ends here.
    if (!c.registered) return;
    mobile.stateHandlers[0](c.state);
    rig.frame();
    EXPECT_EQ(rig.count("App State is " + std::string(appStateName(c.state))), 1u);
    // The state change is logged in one frame and the ad shown in the next, so the check for a
    // show has to wait for another frame.
    EXPECT_EQ(ad ? ad->shows : 0, 0);  // a frame later
    rig.frame();
    EXPECT_EQ(ad ? ad->shows : 0, c.shows);
    // Coming back without a loaded ad is quiet. The "not ready" error belongs to an explicit
    // ShowOpenAd() call, so the return path must check for an ad first.
    EXPECT_EQ(rig.count("App open ad is not ready yet."), 0u);

    // Destroying the manager must give back its subscription by the token it got. Otherwise the
    // SDK would go on calling a handler whose manager is gone.
    rig.rt->world.destroy(ads().gameObject());
    rig.frame();
    EXPECT_EQ(mobile.removedTokens, std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(States, Foreground,
                         ::testing::Values(ForegroundCase{"foreground", true, AppState::foreground, true, 1},
                                           ForegroundCase{"background", true, AppState::background, true, 0},
                                           ForegroundCase{"nothing_loaded", true, AppState::foreground, false, 0},
                                           ForegroundCase{"not_registered", false, AppState::foreground, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- inspector, privacy options, second network events ------------------------------------------

TEST_F(AdManager, InspectorAndPrivacyOptionsLogHowTheyWent) {
    startUp();
    size_t mark = rig.lines.size();
    ads().OpenAdInspector();
    // The fake keeps every inspector callback in a list, so the second opening is answered at
    // index 1. The privacy form has a single pending callback, which the next opening replaces.
    ASSERT_EQ(mobile.inspector.size(), 1u);
    mobile.inspector[0](AdError{1, "not now"});
    rig.frame();
    ads().OpenAdInspector();
    mobile.inspector[1](std::nullopt);
    rig.frame();
    ads().OpenPrivacyOptions();
    // As with the other callbacks, an error means failure and std::nullopt success. Both outcomes
    // must leave a line in the log.
    consent.pendingPrivacy(FormError{2, "not required"});
    rig.frame();
    ads().OpenPrivacyOptions();
    consent.pendingPrivacy(std::nullopt);
    rig.frame();
    EXPECT_EQ(rig.texts(mark), (Lines{"Opening ad Inspector.", "Ad Inspector failed to open with error: not now",
                                      "Opening ad Inspector.", "Ad Inspector opened successfully.",
                                      "Failed to show consent privacy form with error: not required",
                                      "Privacy form opened successfully."}));
    EXPECT_TRUE(rig.errorLogged("Failed to show consent privacy form with error: not required"));
}

TEST_F(AdManager, TheSecondNetworksEventsArriveOnTheGameThreadAndReloadItsPlacements) {
    startUp();
    second.calls.clear();
    // The events are sent straight to the listener, as the network would from its own thread. They
    // need not form a believable session; the point is that each handler is reached and logs its
    // own line.
    auto& l = *second.listener;
    l.onInitializationComplete();
    l.onAdLoaded("Interstitial_Android");
    l.onAdFailedToLoad("Rewarded_Android", "NO_FILL", "No fill.");
    l.onShowStart("Interstitial_Android");
    l.onShowClick("Interstitial_Android");
    l.onShowComplete("Interstitial_Android", ShowCompletionState::completed);
    l.onShowFailure("Rewarded_Android", "NOT_READY", "not ready");
    l.onInitializationFailed("INTERNAL_ERROR", "down");
    EXPECT_TRUE(second.calls.empty());
    size_t mark = rig.lines.size();
    rig.frame();
    // All eight events are handled in one frame and in the order sent. There is one load for the
    // rewarded placement, although it reports both a failed load and a failed show, so failures do
    // not set off a stream of reloads.
    EXPECT_EQ(second.calls, (Lines{"load Interstitial_Android", "load Rewarded_Android", "load Interstitial_Android"}));
    EXPECT_EQ(rig.texts(mark),
              (Lines{"Kelvo Ads initialization complete.", "Kelvo ad loaded: Interstitial_Android",
                     "Kelvo ad failed to load: Rewarded_Android - NO_FILL - No fill.",
                     "Kelvo show started: Interstitial_Android", "Kelvo show clicked: Interstitial_Android",
                     "Kelvo interstitial completed.", "Kelvo show complete: Interstitial_Android COMPLETED",
                     "Kelvo show failed: Rewarded_Android - NOT_READY - not ready",
                     "Kelvo Ads initialization failed: INTERNAL_ERROR - down"}));
}

// --- one manager, and the facade ----------------------------------------------------------------

TEST_F(AdManager, ASecondManagerDestroysItselfAndTheFirstStays) {
    startUp();
    AdCalls* first = rig.ads;
    GameObject* o = rig.rt->world.create("AdCalls");
    o->add<AdCalls>();
    ObjectHandle h = o->handle();
    rig.frame();
    EXPECT_EQ(rig.rt->world.get(h), nullptr);
    EXPECT_EQ(AdRunState::of(*rig.rt).manager, first);
    EXPECT_TRUE(first->gameObject().persistent());
    EXPECT_EQ(mobile.inits.size(), 1u);
}

TEST_F(AdManager, TheManagerGoneTheFacadeDoesNothingAndLateCallbacksAreDropped) {
    startUp();
    auto pendingLoad = mobile.loads;  // answers still on the way
    rig.rt->world.destroy(ads().gameObject());
    rig.frame();
    EXPECT_EQ(AdRunState::of(*rig.rt).manager, nullptr);
    EXPECT_FALSE(AdRunState::of(*rig.rt).mobileAdsStarted.has_value());
    size_t mark = rig.lines.size();
    for (auto& l : pendingLoad) l.answer(std::make_shared<FakeAdState>(), std::nullopt);
    rig.frame();
    VaskAdHandler::showSuccessInterstitial(*rig.rt);
    VaskAdHandler::ShowOpenAd(*rig.rt);
    VaskAdHandler::showMREC(*rig.rt);
    EXPECT_TRUE(rig.texts(mark).empty());
}

// --- consent that never interrupts play ----------------------------------------------------------

using Meta = std::vector<std::pair<std::string, bool>>;

struct LateCase {
    const char* name;
    bool updateInTime;  // the update answered before the boot screen moved on
};
void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class LateConsent : public AdManager, public ::testing::WithParamInterface<LateCase> {
protected:
    void bootScreenMovesOn() { rig.rt->world.findComponent<Loading>()->StartOpenAd(); }
    // The update answers "required" and the form loads.
    void required(bool bootMovesOnBeforeTheForm) {
        consent.status = ConsentStatus::required;
        consent.pendingUpdate(std::nullopt);
        rig.frame();
        if (bootMovesOnBeforeTheForm) bootScreenMovesOn();
        ASSERT_TRUE(consent.pendingFormLoad);
        auto load = std::exchange(consent.pendingFormLoad, nullptr);
        load(std::nullopt);
        rig.frame();
    }
};

// Consent that has not settled when the boot screen moves on never brings a form over play
// nor any ad in this run; a parent opening the privacy options gets the form, and agreeing
// there starts the networks just as at boot.
TEST_P(LateConsent, NoFormOverPlayAndThePrivacyOptionsOfferIt) {
    rig.build();
    rig.frame();
    if (!GetParam().updateInTime) bootScreenMovesOn();
    required(GetParam().updateInTime);
    EXPECT_EQ(consent.formRequests, 0);
    EXPECT_EQ(rig.count("The consent form came after the boot screen had moved on: it waits for the privacy options."),
              1u);
    rig.run(30);
    EXPECT_EQ(consent.formRequests, 0);
    EXPECT_TRUE(mobile.inits.empty());
    EXPECT_TRUE(second.inits.empty());
    EXPECT_TRUE(mobile.history.empty());
    EXPECT_TRUE(VaskAdHandler::privacyOptionsRequired(*rig.rt));  // the SDK itself says nothing yet

    VaskAdHandler::openPrivacyOptions(*rig.rt);
    ASSERT_EQ(consent.updates.size(), 2u);  // asked anew, with the form allowed this time
    required(false);
    ASSERT_EQ(consent.formRequests, 1);
    consent.allowed = true;
    consent.status = ConsentStatus::obtained;
    consent.pendingForm(std::nullopt);
    rig.frame();
    ASSERT_EQ(mobile.inits.size(), 1u);
    EXPECT_EQ(second.inits, Lines{"game-1"});
    ASSERT_EQ(second.meta.size(), 2u);  // the child-safe signals before it starts
    EXPECT_EQ(second.meta[1].values,
              (Meta{{"childDirected", true}, {"underAgeOfConsent", true}, {"nonPersonalized", true}}));
    EXPECT_TRUE(mobile.history.empty());  // nothing before the network has started
    VaskAdHandler::showSuccessInterstitial(*rig.rt);
    EXPECT_TRUE(second.calls.empty());
    EXPECT_TRUE(mobile.history.empty());
    mobile.inits[0](InitializationStatus{"ready"});
    rig.frame();
    rig.frame();
    EXPECT_EQ(mobile.pending("rewarded"), 1u);
    EXPECT_EQ(mobile.pending("app open"), 1u);
    rig.run(7.1);
    EXPECT_EQ(mobile.pending("interstitial"), 1u);
}

INSTANTIATE_TEST_SUITE_P(When, LateConsent,
                         ::testing::Values(LateCase{"update_after_the_boot_screen", false},
                                           LateCase{"form_loaded_after_the_boot_screen", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManager, AConsentFormThatLoadsLongAfterTheParentAskedStaysAway) {
    rig.build();
    rig.frame();
    rig.rt->world.findComponent<Loading>()->StartOpenAd();
    consent.pendingUpdate(FormError{1, "no route"});  // the consent step failed at boot
    rig.frame();
    ASSERT_TRUE(ads().privacyOptionsRequired());
    ads().OpenPrivacyOptions();
    consent.status = ConsentStatus::required;
    consent.pendingUpdate(std::nullopt);
    rig.frame();
    rig.run(21);  // the parent has gone; the child plays
    consent.pendingFormLoad(std::nullopt);
    rig.frame();
    EXPECT_EQ(consent.formRequests, 0);
    EXPECT_TRUE(mobile.inits.empty());
}

// Consent taken back through the privacy options takes every ad off the screen at once and
// nothing is asked for again in this run: not by the loading screens, not by the ads that
// close, not by loads that were still on their way.
TEST_F(AdManager, ConsentTakenBackRemovesEveryAdAndNothingFollows) {
    startUpFully();
    auto rewarded = mobile.answer("rewarded");
    auto interstitial = mobile.answer("interstitial");
    rig.frame();
    for (auto& b : mobile.banners)
        if (b->loaded) b->loaded();
    rig.frame();
    VaskAdHandler::showMREC(*rig.rt);
    ASSERT_EQ(mobile.banners.size(), 2u);
    size_t requestsBefore = mobile.history.size();

    VaskAdHandler::openPrivacyOptions(*rig.rt);
    ASSERT_TRUE(consent.pendingPrivacy);
    consent.personalised = false;  // "Do not consent": limited ads would still be allowed
    consent.pendingPrivacy(std::nullopt);
    rig.frame();
    for (auto& b : mobile.banners) EXPECT_TRUE(b->destroyed) << b->unit;
    EXPECT_TRUE(rewarded->destroyed);
    EXPECT_TRUE(interstitial->destroyed);
    auto lateAppOpen = mobile.answer("app open");  // a load that was on its way
    rig.frame();
    EXPECT_TRUE(lateAppOpen->destroyed);
    EXPECT_FALSE(ads().IsAppOpenAdAvailable());

    interstitial->closed();  // an ad that was up closes: no replacement
    rig.frame();
    VaskAdHandler::showSuccessInterstitial(*rig.rt);
    VaskAdHandler::showMREC(*rig.rt);
    VaskAdHandler::ShowOpenAd(*rig.rt);
    ads().ShowBanner();
    rig.run(10);
    EXPECT_EQ(mobile.history.size(), requestsBefore);
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(mobile.banners.size(), 2u);
    EXPECT_EQ(second.meta.back().category, "privacy");
    EXPECT_EQ(second.meta[second.meta.size() - 2].values, (Meta{{"consent", false}}));
}

struct SignalsCase {
    const char* name;
    bool nonPersonalized;
    ChildDirectedTag childDirected;
    bool underAge;
    Meta gdpr, privacy;
    bool personalisedConsent = true;  // what the stored choices allow
    // What every primary request then says.
    bool requestsNonPersonalised = true;
    ChildDirectedTag requestsChildDirected = ChildDirectedTag::yes;
};

void PrintTo(const SignalsCase& c, std::ostream* os) { *os << c.name; }

class SecondNetworkSignals : public AdManager, public ::testing::WithParamInterface<SignalsCase> {};

TEST_P(SecondNetworkSignals, AreHandedOverOnceBeforeTheSecondNetworkStarts) {
    const SignalsCase& c = GetParam();
    size_t metaWhenStarted = 99;
    rig.build([&](AdCalls& a) {
        a.nonPersonalizedAds = c.nonPersonalized;
        a.tagForChildDirectedTreatment = c.childDirected;
        a.tagForUnderAgeOfConsent = c.underAge;
    });
    rig.frame();
    EXPECT_TRUE(second.meta.empty());  // nothing before consent allows ads
    consent.allowed = true;
    consent.personalised = c.personalisedConsent;
    consent.status = ConsentStatus::obtained;
    consent.pendingUpdate(std::nullopt);
    rig.frame();
    ASSERT_EQ(second.inits.size(), 1u);
    metaWhenStarted = second.meta.size();
    EXPECT_EQ(metaWhenStarted, 2u);
    VaskAdHandler::initializeSDK(*rig.rt, !c.nonPersonalized);  // later calls change nothing
    ASSERT_EQ(second.meta.size(), 2u);
    EXPECT_EQ(second.meta[0].category, "gdpr");
    EXPECT_EQ(second.meta[0].values, c.gdpr);
    EXPECT_EQ(second.meta[1].category, "privacy");
    EXPECT_EQ(second.meta[1].values, c.privacy);
    EXPECT_EQ(mobile.config.nonPersonalizedAds, c.requestsNonPersonalised);
    EXPECT_EQ(mobile.config.tagForChildDirectedTreatment, c.requestsChildDirected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SecondNetworkSignals,
    ::testing::Values(SignalsCase{"child_safe_defaults", true, ChildDirectedTag::yes, true, {{"consent", false}},
                                  {{"childDirected", true}, {"underAgeOfConsent", true}, {"nonPersonalized", true}}},
                      SignalsCase{"personalised_for_all_ages", false, ChildDirectedTag::unspecified, false,
                                  {{"consent", true}},
                                  {{"childDirected", false}, {"underAgeOfConsent", false}, {"nonPersonalized", false}},
                                  true, false, ChildDirectedTag::unspecified},
                      // "Do not consent" leaves limited ads: whatever the scene data says,
                      // every request is non-personalised and child-directed.
                      SignalsCase{"refused_consent_overrides_the_scene_data", false, ChildDirectedTag::no, false,
                                  {{"consent", false}},
                                  {{"childDirected", true}, {"underAgeOfConsent", false}, {"nonPersonalized", true}},
                                  false, true, ChildDirectedTag::yes}),
    [](const auto& info) { return std::string(info.param.name); });

// Consent is there from the start and its update is left unanswered, so the second primary start
// can only be the retry. It repeats the primary part alone: the second network keeps its one start
// and its two signals.
TEST_F(AdManager, ARetryOfThePrimaryStartLeavesTheSecondNetworkAsItStarted) {
    consent.allowed = true;
    rig.build();
    rig.frame();
    ASSERT_EQ(mobile.inits.size(), 1u);
    mobile.inits[0](std::nullopt);
    rig.run(5.1);
    ASSERT_EQ(mobile.inits.size(), 2u);
    EXPECT_EQ(second.inits.size(), 1u);
    EXPECT_EQ(second.meta.size(), 2u);
}

}  // namespace
}  // namespace dy::test
