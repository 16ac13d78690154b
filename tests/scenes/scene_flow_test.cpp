// The boot screen, the loading screen and the way every change of scene goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ad_run_state.h"
#include "ads/ad_calls.h"
#include "ads/sim/dialog_screen.h"
#include "app/all_components.h"
#include "app/dump.h"
#include "game/boot_screen.h"
#include "game/intro_screen.h"
#include "game/loading_screen.h"
#include "game/scene_list.h"
#include "runtime/sound.h"
#include "support/harness.h"
#include "ads/app_run.h"

namespace dy::test {
namespace {

struct BootCase {
    const char* name;
    const char* ads;
    bool online;
    bool refuse;
    bool managerGoesAhead;  // otherwise the boot screen gives itself the go-ahead, at 5.5 s
    double fallbackFrom = 5.5, fallbackBy = 5.5;
    bool formAtBoot = false;
};
void PrintTo(const BootCase& c, std::ostream* os) { *os << c.name; }

class Boot : public ::testing::TestWithParam<BootCase> {};

TEST_P(Boot, ReachesTheMainMenuTenSecondsAfterItsGoAhead) {
    const BootCase& c = GetParam();
    AppRun r(c.ads, c.online);
    r.refuseConsent = c.refuse;
    r.until(c.fallbackBy + 12);
    ASSERT_EQ(r.rt().sceneNumber(), kMainMenu);
    double goAhead = r.goAhead(), menu = r.timeOf("load scene 12 \"mainmenu\"");
    ASSERT_GE(goAhead, 0);
    if (c.managerGoesAhead) {
        EXPECT_GE(r.timeOf("step Loading.StartOpenAd (call)"), 0);
        EXPECT_LT(goAhead, 2.0);  // consent and the network's start take a moment
    } else {
        // The manager's own, if it comes at all, comes later and changes nothing.
        EXPECT_EQ(goAhead, r.timeOf("boot: no go-ahead from the ad manager, going ahead without it"));
        EXPECT_GE(goAhead, c.fallbackFrom + AppRun::kDt - 1e-6);
        EXPECT_LE(goAhead, c.fallbackBy + AppRun::kDt + 1e-6);
    }
    EXPECT_NEAR(menu - goAhead, 10, 1.5 * AppRun::kDt);
    // The app-open request 8 s after the go-ahead, once, whatever came later.
    EXPECT_EQ(r.countOf("step Loading.ShowOpenAd (delayed)"), 1u);
    EXPECT_NEAR(r.timeOf("step Loading.ShowOpenAd (delayed)") - goAhead, 8, 1.5 * AppRun::kDt);
    EXPECT_EQ(r.countOf("Google Mobile Ads gathering consent."), c.online ? 1u : 0u);
    // Whatever the network does, a form on screen aside, the menu is there by 16 s; and
    // the consent form, if any, came while the boot screen still waited.
    EXPECT_LT(menu, 16);
    r.until(r.rt().time() + 60);
    EXPECT_EQ(r.app->ads().consent().formsShown(), c.formAtBoot ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    ConsentAndNetwork, Boot,
    ::testing::Values(BootCase{"consent_not_required", "consent=not-required", true, false, true},
                      BootCase{"consent_from_an_earlier_run", "consent=obtained", true, false, true},
                      BootCase{"consent_form_agreed", "consent=required", true, false, true, 6, 6, true},
                      // A refusal completes the form too: limited ads, and the menu follows it.
                      BootCase{"consent_form_refused", "consent=required", true, true, true, 6, 6, true},
                      BootCase{"consent_refused_earlier", "consent=denied", true, false, true},
                      BootCase{"consent_error", "consent=error", true, false, false},
                      // A start that fails or is slow goes on behind the menu.
                      BootCase{"start_keeps_failing", "init-fail=1000", true, false, false},
                      BootCase{"answers_very_slow", "slow=1,latency=0.5", true, false, false},
                      BootCase{"every_answer_slow", "slow=1", true, false, false},
                      BootCase{"latency_10", "latency=10", true, false, false},
                      BootCase{"latency_30", "latency=30", true, false, false},
                      // The form would come long after the boot screen: it never comes.
                      BootCase{"form_too_slow_for_the_boot_screen", "consent=required,latency=30", true, false, false},
                      BootCase{"offline", "", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Boot, OfflineTheMenuOpensTenSecondsAfterStartWithoutAConsentForm) {
    AppRun r("consent=required", false);
    r.until(11);
    EXPECT_NEAR(r.timeOf("load scene 12 \"mainmenu\""), 10 + AppRun::kDt, 1.5 * AppRun::kDt);
    EXPECT_EQ(r.app->ads().consent().formsShown(), 0);
    EXPECT_EQ(r.heldSeconds, 0);
}

// Stands in for an ad manager whose go-ahead comes only when the test says so.
struct CountingAds : AdManagerApi {
    void ShowAppOpenAd() override { ++openAds; }
    void ShowLaunchAppOpenAd() override { ++openAds; }
    bool bigBannerReady() const override { return false; }
    bool CanRequestAds() const override { return true; }
    bool privacyOptionsRequired() const override { return false; }
    void OpenPrivacyOptions() override {}
    void showBigBanner() override {}
    void hideBigBanner() override {}
    void showInterstitial() override {}
    void RemoveBanner() override {}
    void setSecondNetworkConsent(bool) override {}
    int openAds = 0;
};

TEST(BootScreenFallback, WithoutAGoAheadTheBootScreenGivesItselfOne) {
    CountingAds ads;
    Harness h;
    AdRunState::of(h.rt()).manager = &ads;
    h.load(kBootScreen);
    h.run(5.5 + 8 + 0.1);
    EXPECT_EQ(ads.openAds, 1);  // 8 s after its own go-ahead
    h.run(2);
    EXPECT_EQ(h.rt().sceneNumber(), kMainMenu);
    EXPECT_NEAR(h.timeOf("load scene 12"), 5.5 + 10 + 1.0 / 60, 1.5 / 60);
}

TEST(BootScreenFallback, AGoAheadInTimeMakesTheFallbackDoNothing) {
    CountingAds ads;
    Harness h;
    AdRunState::of(h.rt()).manager = &ads;
    h.load(kBootScreen);
    h.run(1);
    h.rt().world.findComponent<Loading>()->StartOpenAd();
    h.run(10.1);
    EXPECT_EQ(h.rt().sceneNumber(), kMainMenu);
    EXPECT_EQ(ads.openAds, 1);
    EXPECT_EQ(h.countOf("no go-ahead"), 0u);
}

TEST(Dump, HoldsEveryObjectAndTheAppState) {
    Harness h;
    h.load(kScene1);
    h.run(0.5);
    nlohmann::json d = dumpState(h.rt());
    EXPECT_EQ(d["scene"], kScene1);
    EXPECT_EQ(d["GameManager"]["i_TruckColorNo"], 3);
    EXPECT_EQ(d["GameManager"].size(), 68u);  // every field of the record
    bool sawLeg = false;
    for (auto& o : d["objects"]) {
        if (o["name"] != "f1") continue;
        sawLeg = true;
        EXPECT_EQ(o["parent"], "duck1");
        EXPECT_EQ(o["components"], nlohmann::json::array({"Sprite", "ButtonEffect2"}));
    }
    EXPECT_TRUE(sawLeg);
}

TEST(Boot, AGoAheadArrivingAfterTheBootScreenGaveItselfOneChangesNothing) {
    CountingAds ads;
    Harness h;
    AdRunState::of(h.rt()).manager = &ads;  // the scene's own ad manager then stands down
    h.load(kBootScreen);
    h.run(7);  // the boot screen went ahead by itself at 5.5 s
    h.rt().world.findComponent<Loading>()->StartOpenAd();
    h.run(10);
    EXPECT_EQ(h.rt().sceneNumber(), kMainMenu);
    EXPECT_NEAR(h.timeOf("load scene 12"), 15.5 + 1.0 / 60, 1.5 / 60);
    EXPECT_EQ(ads.openAds, 1);
}

TEST(Boot, TheConsentFormHoldsTheBootScreenUntilItIsAnswered) {
    AppRun r("consent=required");
    r.parentAnswers = false;
    r.untilLogged("Google Mobile Ads gathering consent.", 1);
    for (int i = 0; i < 60 * 30 && !r.shown(); ++i) r.step();
    ASSERT_NE(r.shown(), nullptr);
    double frozen = r.rt().time();
    for (int i = 0; i < 60 * 20; ++i) r.step();  // twenty seconds of nobody answering
    EXPECT_EQ(r.rt().time(), frozen);
    EXPECT_EQ(r.rt().sceneNumber(), kBootScreen);
    r.parentAnswers = true;
    r.until(frozen + 12);
    EXPECT_EQ(r.rt().sceneNumber(), kMainMenu);
    // The answer is the go-ahead: the menu does not wait for the network's start too.
    EXPECT_LE(r.timeOf("load scene 12 \"mainmenu\"") - frozen, 10 + 2 * AppRun::kDt);
    EXPECT_TRUE(r.errors().empty());
}

TEST(Boot, TheAppOpenAdHoldsTheGameAndTheMenuLoadsTwoSecondsAfterItCloses) {
    AppRun r;
    r.until(20);
    double shown = r.timeOf("Showing app open ad."), closed = r.timeOf("App open ad full screen content closed.");
    ASSERT_GE(shown, 0);
    ASSERT_GE(closed, 0);
    EXPECT_GT(r.heldSeconds, 2.0);  // the parent waited for its close button
    EXPECT_NEAR(r.timeOf("load scene 12 \"mainmenu\"") - shown, 2, 2 * AppRun::kDt);
    EXPECT_TRUE(r.errors().empty());
}

struct LoadingCase {
    bool online;
    bool adPanelShown;
};
void PrintTo(const LoadingCase& c, std::ostream* os) { *os << (c.online ? "online" : "offline"); }

class LoadingScreen : public ::testing::TestWithParam<LoadingCase> {};

TEST_P(LoadingScreen, FillsForFourSecondsThenFinishesAndLoadsTheTarget) {
    Harness h(GetParam().online);
    GameManager::Instance(h.rt()).sceneNumber = kScene1;
    h.load(kLoadingScreen);
    h.frame();  // the controller starts
    double start = h.rt().time();
    EXPECT_EQ(h.obj("loadingAd").activeSelf(), GetParam().adPanelShown);
    EXPECT_EQ(h.obj("loading").activeSelf(), !GetParam().adPanelShown);

    auto fill = [&] { return h.obj("fillBar").get<UIImage>()->fillAmount; };
    h.runUntil(start + 2.0);
    EXPECT_NEAR(fill(), 0.99f * 0.5f, 0.01f);
    h.runUntil(start + 4.0);
    EXPECT_NEAR(fill(), 0.99f, 1e-4f);
    // Both panels go when the bar reaches 0.99.
    EXPECT_FALSE(h.obj("loadingAd").activeSelf());
    EXPECT_FALSE(h.obj("loading").activeSelf());
    EXPECT_EQ(h.rt().sceneNumber(), kLoadingScreen);
    h.runUntil(start + 4.075 + 2.0 / 60);
    EXPECT_EQ(h.rt().sceneNumber(), kScene1);
    double loaded = h.timeOf("load scene 2 \"scene1\"");
    EXPECT_NEAR(loaded - start, 4.075, 1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(Reachability, LoadingScreen,
                         // Without a loaded big banner (none in this harness) the screen keeps its
                         // own panel, online too: an empty ad box looks broken.
                         ::testing::Values(LoadingCase{true, false}, LoadingCase{false, false}));

// The bar's fill belongs to the controller that started it: with the controller gone the
// bar may fill up, but nothing runs on what is left of it (under ASan, a use after free).
TEST(LoadingScreen, AControllerGoneBeforeItsBarIsFullIsNotCalledBack) {
    Harness h;
    GameManager::Instance(h.rt()).sceneNumber = kScene1;
    h.load(kLoadingScreen);
    h.frame();
    h.obj("LoadingScene").destroy<LoadingScene>();
    h.run(5);
    EXPECT_EQ(h.rt().sceneNumber(), kLoadingScreen);
    EXPECT_TRUE(h.obj("loading").activeSelf() || h.obj("loadingAd").activeSelf());  // BarFilled never ran
    EXPECT_EQ(h.rt().fills.count(), 0u);
}

struct LoadingAdsCase {
    const char* name;
    const char* ads;
    bool online;
    bool interstitialShown;
    const char* line;  // what the interstitial request left in the log
};
void PrintTo(const LoadingAdsCase& c, std::ostream* os) { *os << c.name; }

class LoadingScreenAds : public ::testing::TestWithParam<LoadingAdsCase> {};

TEST_P(LoadingScreenAds, LastsItsFourSecondsWhateverTheAdsDo) {
    const LoadingAdsCase& c = GetParam();
    AppRun r(c.ads, c.online);
    r.until(17);
    ASSERT_EQ(r.rt().sceneNumber(), kMainMenu);
    GameManager::Instance(r.rt()).sceneNumber = kScene1;
    r.rt().loadScene(kLoadingScreen);
    double heldBefore = r.heldSeconds;
    r.untilLogged("load scene 2 \"scene1\"", 30);
    double start = r.timeOf("load scene 1 \"loading\"");
    ASSERT_GE(start, 0);
    EXPECT_NEAR(r.timeOf("load scene 2 \"scene1\"") - start, 4.075 + AppRun::kDt, 1.5 * AppRun::kDt);
    EXPECT_EQ(r.countOf("Interstitial ad1 full screen content closed."), c.interstitialShown ? 1u : 0u);
    EXPECT_EQ(r.heldSeconds - heldBefore > 2, c.interstitialShown);  // the game stood still under it
    EXPECT_GE(r.lastTimeOf(c.line), start);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, LoadingScreenAds,
    ::testing::Values(
        LoadingAdsCase{"interstitial_shown", "", true, true, "Interstitial ad1 full screen content closed."},
        LoadingAdsCase{"nothing_to_show", "fill=0", true, false, "Admob not Loaded"},
        LoadingAdsCase{"show_throws", "show-throw=1", true, false, "Simulated show failure"},
        LoadingAdsCase{"no_consent", "consent=error", true, false, "Ads may not be requested: interstitial skipped."},
        LoadingAdsCase{"offline", "", false, false, "Ads may not be requested: interstitial skipped."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadingScreenAds, TheBigBannerShowsOnTheFirstLoadingScreenAfterItHasLoaded) {
    AppRun r;
    r.untilLogged("step Loading.StartOpenAd (call)", 3);
    auto mrecUp = [&] {
        for (auto& b : r.app->ads().core().banners()->visible())
            if (b->size == BannerSize::mediumRectangle) return true;
        return false;
    };
    // Straight to a loading screen, long before the big banner has loaded: none shows.
    GameManager::Instance(r.rt()).sceneNumber = kMainMenu;
    r.rt().loadScene(kLoadingScreen);
    r.step();
    r.step();
    ASSERT_EQ(r.rt().sceneNumber(), kLoadingScreen);
    EXPECT_FALSE(r.rt().world.findAny("loadingAd")->activeSelf());  // its own panel instead
    EXPECT_TRUE(r.rt().world.findAny("loading")->activeSelf());
    bool seen = false;
    for (double end = r.rt().time() + 4.2; r.rt().time() < end;) {
        r.step();
        seen = seen || mrecUp();
    }
    EXPECT_FALSE(seen);
    r.until(r.rt().time() + 8);
    ASSERT_TRUE(static_cast<AdCalls*>(AdRunState::of(r.rt()).manager)->isBigBannerLoaded);
    EXPECT_FALSE(mrecUp());  // loaded hidden
    GameManager::Instance(r.rt()).sceneNumber = kMainMenu;
    r.rt().loadScene(kLoadingScreen);
    r.step();
    r.step();
    EXPECT_TRUE(mrecUp());
    EXPECT_TRUE(r.rt().world.findAny("loadingAd")->activeSelf());  // the banner fills its slot
    EXPECT_FALSE(r.rt().world.findAny("loading")->activeSelf());
    r.until(r.rt().time() + 3.9);
    EXPECT_TRUE(mrecUp());
    r.until(r.rt().time() + 0.2);
    EXPECT_FALSE(mrecUp());  // hidden at 0.99, as the interstitial is asked for
}

TEST(Autoplay, ClosesTheConsentFormAndEveryAdAsAParentWouldAndPlaysOn) {
    AppRun r("consent=required", true, true);
    r.untilLogged("load scene 2 \"scene1\"", 40);
    EXPECT_EQ(r.app->ads().consent().formsShown(), 1);
    EXPECT_EQ(r.countOf("Google Mobile Ads consent updated: Obtained"), 1u);
    EXPECT_EQ(r.countOf("App open ad full screen content closed."), 1u);
    EXPECT_EQ(r.countOf("Interstitial ad1 full screen content closed."), 1u);
    EXPECT_GE(r.timeOf("step mainmenu.play (tap)"), 0);
    EXPECT_GE(r.timeOf("load scene 2 \"scene1\""), 0);
    EXPECT_TRUE(r.errors().empty());
}

TEST(SceneFlow, AnEntryWithNoFileLogsAndReturnsToTheMenu) {
    // Every scene of the game is built; a list entry without a file still must not hang.
    class UnbuiltList : public SceneList {
    public:
        std::optional<SceneEntry> byNumber(int n) const override {
            if (n == kScene9) return SceneEntry{kScene9, "scene9", ""};
            return SceneList::byNumber(n);
        }
    };
    UnbuiltList list;
    ComponentRegistry reg;
    registerGameComponents(reg);
    NullServices svc;
    Runtime rt(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, list);
    std::vector<std::string> errors;
    rt.log.addSink([&](const LogLine& l) {
        if (l.level == LogLevel::error) errors.push_back(l.text);
    });
    GameManager::Instance(rt).sceneNumber = kScene9;
    rt.loadScene(kLoadingScreen);
    rt.loadNow();
    for (int i = 0; i < 60 * 5; ++i) rt.frame(1.0 / 60, {});
    EXPECT_EQ(rt.sceneNumber(), kMainMenu);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "scene 11 is not built yet; going to the main menu");
}

TEST(SceneFlow, BrokenSceneDataIsOneClearErrorAndTheMenuInstead) {
    // A scene whose data is broken must not take the game down with it.
    class BrokenList : public SceneList {
    public:
        std::optional<SceneEntry> byNumber(int n) const override {
            if (n == kScene1) return SceneEntry{kScene1, "scene1", "templates/sound.json"};  // not a scene
            return SceneList::byNumber(n);
        }
    };
    BrokenList list;
    ComponentRegistry reg;
    reg.addBuiltins();
    NullServices svc;
    Runtime rt(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, list);
    std::vector<std::string> errors;
    rt.log.addSink([&](const LogLine& l) {
        if (l.level == LogLevel::error) errors.push_back(l.text);
    });
    rt.loadScene(kScene1);
    rt.loadNow();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "templates/sound.json: objects: expected a list of objects");
    EXPECT_EQ(rt.sceneNumber(), kMainMenu);
}

TEST(IntroScreen, FirstRunLeadsToSceneOneLaterRunsToSceneTwo) {
    Harness h;
    h.load("intro");
    h.run(12);
    EXPECT_EQ(h.rt().sceneNumber(), kScene1);
    EXPECT_EQ(h.countOf(" Loading Scene ..... Completed "), 1u);
    h.load("intro");
    h.run(12);
    EXPECT_EQ(h.rt().sceneNumber(), kScene2);
    // The second run counted 2 and went to Scene 2, which starts the count again.
    EXPECT_EQ(laoding::counterforload(h.rt()), 0);
}

// --- background music ---------------------------------------------------------------------

TEST(BackgroundMusic, TheMenuMusicPlaysOnThroughTheStoryAndIsNotDoubledOnTheWayHome) {
    Harness h;
    auto musicObjects = [&] {
        std::vector<GameObject*> v;
        h.rt().world.forEachObject([&](GameObject& o) {
            if (o.name() == "bgsound") v.push_back(&o);
        });
        return v;
    };
    auto musicVoicesStarted = [&] {
        return std::count_if(h.audio.played.begin(), h.audio.played.end(),
                             [](const std::string& p) { return p.find("bgsound") != std::string::npos; });
    };
    h.load(kMainMenu);
    h.run(1);
    ASSERT_EQ(musicObjects().size(), 1u);
    GameObject* music = musicObjects()[0];
    EXPECT_TRUE(music->get<Sound>()->isPlaying());
    EXPECT_EQ(musicVoicesStarted(), 1);

    for (int scene : {kLoadingScreen, kScene1, kScene2, kLoadingScreen}) {
        h.load(scene);
        h.run(1);
        SCOPED_TRACE(scene);
        ASSERT_EQ(musicObjects().size(), 1u);
        EXPECT_EQ(musicObjects()[0], music);
        EXPECT_TRUE(music->get<Sound>()->isPlaying());
    }
    EXPECT_EQ(musicVoicesStarted(), 1);  // never started again on the way

    h.load(kMainMenu);
    h.run(1);
    ASSERT_EQ(musicObjects().size(), 1u);  // the menu's own copy went at once
    EXPECT_EQ(musicObjects()[0], music);
    EXPECT_TRUE(music->get<Sound>()->isPlaying());
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace dy::test
