// The whole app over the simulated network, for every consent outcome and the ad settings
// that change what is placed: which requests go out, what is shown, when the menu opens
// and how long the loading screen lasts.
#include <gtest/gtest.h>

#include "ads/ad_calls.h"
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
};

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
    auto* ads = static_cast<AdCalls*>(AdManagerApi::instance);
    ASSERT_NE(ads, nullptr);
    ads->familiesPolicy = c.familiesPolicy;

    r.until(c.menuAt + 1);
    ASSERT_EQ(r.rt().sceneNumber(), kMainMenu);
    EXPECT_NEAR(r.timeOf("load scene 12 \"mainmenu\""), c.menuAt, 2.5 * AppRun::kDt);
    // By now the start-up's loads (7 s after the go-ahead) have gone out, if any may.
    GameManager::Instance().sceneNumber = kScene1;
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
    EXPECT_EQ(appOpenShown, c.familiesPolicy ? 0u : 1u);  // no full-screen ad at launch
    EXPECT_EQ(interstitialShown, 1u);
    EXPECT_FALSE(ownPanel);  // the big banner had loaded: its panel frames it
    EXPECT_EQ(mostBannersUp, c.familiesPolicy ? 1u : 2u);  // banner 1 steps aside for the big one
}

// With ads the menu opens 10 s after the network's start; without, 10 s after the boot
// screen's own go-ahead at 6 s (later while the consent form was up: the form holds game
// time, so it does not count here).
INSTANTIATE_TEST_SUITE_P(
    OutcomesAndSettings, ConsentFlow,
    ::testing::Values(FlowCase{"not_required", "consent=not-required", false, false, true, 10.72},
                      FlowCase{"not_required_families", "consent=not-required", false, true, true, 10.72},
                      FlowCase{"earlier_consent", "consent=obtained", false, false, true, 10.45},
                      // The first start fails and its retry answers after the 6 s the boot
                      // screen would wait alone: the retry is waited for, not pre-empted.
                      FlowCase{"one_failed_start_slow_answers", "init-fail=1,latency=1.5", false, false, true, 20.33},
                      FlowCase{"form_agreed_families", "consent=required", false, true, true, 11.05},
                      FlowCase{"form_refused", "consent=required", true, false, false, 16.02},
                      FlowCase{"refused_earlier", "consent=denied", false, false, false, 16.02},
                      FlowCase{"refused_earlier_families", "consent=denied", false, true, false, 16.02},
                      FlowCase{"consent_error", "consent=error", false, false, false, 16.02},
                      // The consent update and the form take seconds each; the fallback waits.
                      FlowCase{"slow_form_refused", "consent=required,latency=8,answer=refuse", false, false, false,
                               29.02}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dy::test
