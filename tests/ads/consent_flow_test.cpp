// The whole app over the simulated network, for every consent outcome and the ad settings
// that change what is placed: which requests go out, what is shown, when the menu opens
// and how long the loading screen lasts.
#include <gtest/gtest.h>

#include "ads/ad_calls.h"
#include "ads/vask_ad_handler.h"
#include "app_run.h"
#include "game/scene_list.h"

namespace dy::test {
namespace {

struct FlowCase {
    const char* name;
    const char* ads;
    bool refuse;
    bool familiesPolicy;
    bool adsAllowed;
    double menuAt;  // game time the main menu opens, within a frame or two
    bool limited = false;  // consent refused: limited, non-personalised ads only
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name << " (" << c.ads << ")"; }

class ConsentFlow : public ::testing::TestWithParam<FlowCase> {};

size_t linesStartingWith(const AppRun& r, const std::vector<std::string>& prefixes) {
    size_t n = 0;
    for (auto& l : r.lines)
        for (auto& p : prefixes) n += l.text.rfind(p, 0) == 0;
    return n;
}

TEST_P(ConsentFlow, RequestsShowsMenuAndLoadingScreen) {
    const FlowCase& c = GetParam();
    AppRun r(c.ads);
    r.refuseConsent = c.refuse;
    auto* ads = static_cast<AdCalls*>(AdRunState::of(r.rt()).manager);
    ASSERT_NE(ads, nullptr);
    ads->familiesPolicy = c.familiesPolicy;
    // Scene data asking for personalised, not child-directed ads: only consent allows that.
    ads->nonPersonalizedAds = false;
    ads->tagForChildDirectedTreatment = ChildDirectedTag::no;

    r.until(c.menuAt + 1);
    ASSERT_EQ(r.rt().sceneNumber(), kMainMenu);
    EXPECT_NEAR(r.timeOf("load scene 12 \"mainmenu\""), c.menuAt, 2.5 * AppRun::kDt);
    // By now the start-up's loads (7 s after the go-ahead) have gone out, if any may.
    GameManager::Instance(r.rt()).sceneNumber = kScene1;
    r.rt().loadScene(kLoadingScreen);
    size_t mostBannersUp = 0;
    bool ownPanel = true;
    while (r.timeOf("load scene 2 \"scene1\"") < 0 && r.rt().time() < c.menuAt + 30) {
        r.step();
        if (r.rt().sceneNumber() != kLoadingScreen) continue;
        mostBannersUp = std::max(mostBannersUp, r.app->ads().core().banners()->visible().size());
        if (GameObject* ad = r.rt().world.findAny("loadingAd"); ad && ad->activeSelf()) ownPanel = false;
    }
    double start = r.timeOf("load scene 1 \"loading\"");
    EXPECT_NEAR(r.timeOf("load scene 2 \"scene1\"") - start, 4.075 + AppRun::kDt, 1.5 * AppRun::kDt);
    r.until(r.rt().time() + 3);  // the network's word that the interstitial closed

    size_t requests = linesStartingWith(r, {"Loading the", "Banner Ad 1 Req", "Banner Ad 2 Req", "Big Banner Ad Req",
                                            "Google Mobile Ads Initializing."});
    bool secondStarted = r.app->ads().second().isInitialized();
    size_t appOpenShown = r.countOf("App open ad full screen content closed.");
    size_t interstitialShown = r.countOf("Interstitial ad1 full screen content closed.");
    if (!c.adsAllowed) {
        EXPECT_EQ(requests, 0u);
        EXPECT_FALSE(secondStarted);
        EXPECT_TRUE(r.app->ads().second().metaData().empty());
        EXPECT_EQ(appOpenShown + interstitialShown, 0u);
        EXPECT_EQ(mostBannersUp, 0u);
        EXPECT_TRUE(ownPanel);  // never an empty ad box
        EXPECT_GE(r.countOf("Ads may not be requested: interstitial skipped."), 1u);
        return;
    }
    EXPECT_GE(requests, 5u);
    EXPECT_TRUE(secondStarted);
    RequestConfiguration rc = r.app->ads().mobileAds().requestConfiguration();
    EXPECT_EQ(rc.nonPersonalizedAds, c.limited);
    EXPECT_EQ(rc.tagForChildDirectedTreatment, c.limited ? ChildDirectedTag::yes : ChildDirectedTag::no);
    auto meta = r.app->ads().second().metaData();
    ASSERT_GE(meta.size(), 1u);
    EXPECT_EQ(meta[0].category, "gdpr");
    EXPECT_EQ(meta[0].values, (std::vector<std::pair<std::string, bool>>{{"consent", !c.limited}}));
    EXPECT_EQ(appOpenShown, c.familiesPolicy ? 0u : 1u);  // no full-screen ad at launch
    EXPECT_EQ(interstitialShown, 1u);
    EXPECT_FALSE(ownPanel);  // the big banner had loaded: its panel frames it
    EXPECT_EQ(mostBannersUp, c.familiesPolicy ? 1u : 2u);  // banner 1 steps aside for the big one
}

// With ads the menu opens 10 s after the network's start, or after the consent form's
// answer; without, 10 s after the boot screen's own go-ahead at 6 s (the form holds game
// time while it is up, so it does not count here).
INSTANTIATE_TEST_SUITE_P(
    OutcomesAndSettings, ConsentFlow,
    ::testing::Values(FlowCase{"not_required", "consent=not-required", false, false, true, 10.72},
                      FlowCase{"not_required_families", "consent=not-required", false, true, true, 10.72},
                      FlowCase{"earlier_consent", "consent=obtained", false, false, true, 10.27},
                      // The first start fails; its retry, 5 s later, answers just after the
                      // boot screen's own go-ahead, and the ads start behind the menu.
                      FlowCase{"one_failed_start", "init-fail=1", false, false, true, 15.52},
                      FlowCase{"form_agreed_families", "consent=required", false, true, true, 10.7},
                      // "Do not consent" completes the form: limited ads.
                      FlowCase{"form_refused", "consent=required", true, false, true, 10.7, true},
                      FlowCase{"refused_earlier", "consent=denied", false, false, true, 10.27, true},
                      FlowCase{"refused_earlier_families", "consent=denied", false, true, true, 10.27, true},
                      FlowCase{"consent_error", "consent=error", false, false, false, 15.52},
                      // The update and the form take seconds each: the form would come after
                      // the boot screen, so it never comes and no ad is asked for.
                      FlowCase{"slow_form_refused", "consent=required,latency=8,answer=refuse", false, false, false,
                               15.52}),
    [](const auto& info) { return std::string(info.param.name); });

size_t requestLines(const AppRun& r) {
    return linesStartingWith(r, {"Loading the", "Banner Ad 1 Req", "Banner Ad 2 Req", "Big Banner Ad Req",
                                 "Google Mobile Ads Initializing."});
}

// Through the whole app: a parent who takes consent back in the privacy options sees every
// ad go at once, and nothing is asked for again in this run, loading screens included.
TEST(PrivacyOptions, ConsentTakenBackTakesEveryAdOffAtOnceAndNothingFollows) {
    AppRun r("consent=required");
    r.until(20);
    ASSERT_EQ(r.rt().sceneNumber(), kMainMenu);
    ASSERT_FALSE(r.app->ads().core().banners()->visible().empty());  // banner 1 is up
    ASSERT_TRUE(VaskAdHandler::privacyOptionsRequired(r.rt()));
    size_t before = requestLines(r);
    r.refuseConsent = true;
    VaskAdHandler::openPrivacyOptions(r.rt());
    ASSERT_NE(r.shown(), nullptr);
    r.step();  // the parent answers "Do not consent"
    r.step();
    EXPECT_EQ(r.shown(), nullptr);
    EXPECT_TRUE(r.app->ads().core().banners()->visible().empty());
    GameManager::Instance(r.rt()).sceneNumber = kScene1;
    r.rt().loadScene(kLoadingScreen);
    r.until(r.rt().time() + 60);
    EXPECT_EQ(requestLines(r), before);
    EXPECT_TRUE(r.app->ads().core().banners()->visible().empty());
    EXPECT_EQ(r.countOf("Interstitial ad1 full screen content closed."), 0u);
    EXPECT_EQ(r.countOf("Kelvo show started: Interstitial_Android"), 0u);
    EXPECT_TRUE(r.errors().empty());
}

// Consent information too slow for the boot screen: no form over play and no ads; the
// privacy options offer the form, and agreeing there starts both networks as at boot.
TEST(PrivacyOptions, ConsentGivenThereLaterStartsTheNetworksAsAtBoot) {
    // Update and form load take 3.25 to 9.75 s each: never both within the boot screen's
    // 6 s, always within the 20 s a parent waits.
    AppRun r("consent=required,latency=6.5");
    r.until(60);
    ASSERT_EQ(r.rt().sceneNumber(), kMainMenu);
    EXPECT_LT(r.timeOf("load scene 12 \"mainmenu\""), 16);
    EXPECT_EQ(r.app->ads().consent().formsShown(), 0);
    EXPECT_EQ(requestLines(r), 0u);
    ASSERT_TRUE(VaskAdHandler::privacyOptionsRequired(r.rt()));
    double asked = r.rt().time();
    VaskAdHandler::openPrivacyOptions(r.rt());
    while (!r.shown() && r.rt().time() < asked + 20) r.step();
    ASSERT_NE(r.shown(), nullptr);
    r.until(r.rt().time() + 12);  // answered "Consent": the networks start (in 3 to 10 s here)
    EXPECT_EQ(r.app->ads().consent().formsShown(), 1);
    EXPECT_EQ(r.app->ads().mobileAds().initializeCalls(), 1);
    EXPECT_TRUE(r.app->ads().second().isInitialized());
    auto meta = r.app->ads().second().metaData();
    ASSERT_EQ(meta.size(), 2u);
    EXPECT_EQ(meta[1].values, (std::vector<std::pair<std::string, bool>>{
                                  {"childDirected", true}, {"underAgeOfConsent", true}, {"nonPersonalized", true}}));
    double started = r.timeOf("Google Mobile Ads initialization complete.");
    ASSERT_GE(started, 0);
    r.until(started + 8);  // and 7 s later the interstitial and the banners
    EXPECT_GE(r.timeOf("Loading the interstitial ad1."), started);
    GameManager::Instance(r.rt()).sceneNumber = kScene1;
    r.rt().loadScene(kLoadingScreen);
    r.untilLogged("load scene 2 \"scene1\"", r.rt().time() + 10);
    r.until(r.rt().time() + 3);
    EXPECT_EQ(r.countOf("Interstitial ad1 full screen content closed."), 1u);
    EXPECT_TRUE(r.errors().empty());
}

}  // namespace
}  // namespace dy::test
