// The boot screen, the loading screen and the way every change of scene goes.
#include <gtest/gtest.h>

#include "game/intro_screen.h"
#include "game/scene_list.h"
#include "support/harness.h"

namespace dy::test {
namespace {

TEST(BootScreen, WithoutAnAdManagerTheMenuOpensTenSecondsAfterStart) {
    Harness h;
    h.load(kBootScreen);
    h.run(9.9);
    EXPECT_EQ(h.rt().sceneNumber(), kBootScreen);
    h.run(0.2);
    EXPECT_EQ(h.rt().sceneNumber(), kMainMenu);
    // Loaded by name at 10 s after the controller started (one frame after the load).
    EXPECT_NEAR(h.timeOf("load scene 12 \"mainmenu\""), 10.0 + 1.0 / 60, 1e-6);
    EXPECT_TRUE(h.errors().empty());
}

struct LoadingCase {
    bool online;
    bool adPanelShown;
};

class LoadingScreen : public ::testing::TestWithParam<LoadingCase> {};

TEST_P(LoadingScreen, FillsForFourSecondsThenFinishesAndLoadsTheTarget) {
    Harness h(GetParam().online);
    GameManager::Instance().sceneNumber = kScene1;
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
                         ::testing::Values(LoadingCase{true, true}, LoadingCase{false, false}));

TEST(SceneFlow, ANumberNotBuiltYetLogsAndReturnsToTheMenu) {
    Harness h;
    GameManager::Instance().sceneNumber = kScene4;
    h.load(kLoadingScreen);
    h.run(4.2);
    EXPECT_EQ(h.rt().sceneNumber(), kMainMenu);
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_EQ(h.errors()[0], "scene 5 is not built yet; going to the main menu");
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
    laoding::counterforload = 0;
    h.load("intro");
    h.run(12);
    EXPECT_EQ(h.rt().sceneNumber(), kScene1);
    EXPECT_EQ(h.countOf(" Loading Scene ..... Completed "), 1u);
    h.load("intro");
    h.run(12);
    EXPECT_EQ(h.rt().sceneNumber(), kScene2);
    // The second run counted 2 and went to Scene 2, which starts the count again.
    EXPECT_EQ(laoding::counterforload, 0);
}

}  // namespace
}  // namespace dy::test
