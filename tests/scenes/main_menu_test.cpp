// The main menu: its entrance timing, the walking duck, the Back key and its dialogs.
#include <gtest/gtest.h>

#include "game/main_menu.h"
#include "game/parental_gate.h"
#include "game/scene_list.h"
#include "support/gate_answer.h"
#include "support/harness.h"

namespace dy::test {
namespace {

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override {
        h.load(kMainMenu);
        h.frame();  // start
        t0 = h.rt().time();
    }
    double stepTime(const std::string& step) { return h.timeOf("step mainmenu." + step + " (") - t0; }
    void ready() { h.runUntil(t0 + 7.1); }
    float popX() { return h.obj("pop").position().x; }
    Harness h;
    double t0 = 0;
};

TEST_F(MainMenu, EntranceRunsInItsOrderAndTimes) {
    ready();
    struct Row {
        const char* step;
        double at;
    };
    for (Row r : {Row{"step", 0.5}, {"step1", 3.0}, {"step2", 4.0}, {"step3", 5.0}, {"step4", 6.0}, {"exit1", 7.0}})
        EXPECT_NEAR(stepTime(r.step), r.at, 1.5 / 60) << r.step;
    EXPECT_NEAR(h.obj("man").position().x, 3.098f, 1e-4f);
    EXPECT_NEAR(h.obj("text").position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(h.obj("play").position().y, -2.213f, 1e-4f);
    EXPECT_NEAR(h.obj("rate").position().x, -2.25f, 1e-4f);
    EXPECT_TRUE(GameManager::Instance(h.rt()).exit);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(MainMenu, ButtonsDoNothingDuringTheEntrance) {
    h.runUntil(t0 + 5.5);  // "play" has landed but step4 has not run
    h.tap("play");
    h.tap("rate");
    EXPECT_EQ(h.countOf("step mainmenu.play"), 0u);
    EXPECT_TRUE(h.services.opened.empty());
    EXPECT_EQ(GameManager::Instance(h.rt()).sceneNumber, 0);
}

TEST_F(MainMenu, PlayStartsTheStoryThroughTheLoadingScreen) {
    h.runUntil(t0 + 6.2);
    h.tap("play");
    EXPECT_EQ(GameManager::Instance(h.rt()).sceneNumber, kScene1);
    EXPECT_FALSE(GameManager::Instance(h.rt()).exit);
    EXPECT_EQ(h.rt().sceneNumber(), kLoadingScreen);
}

void passTheGate(Harness& h);  // below: a grown-up reading the gate's question

TEST_F(MainMenu, RateOpensTheStorePageOfThisApp) {
    h.runUntil(t0 + 6.2);
    h.tap("rate");
    h.frame();
    // Behind the grown-ups' check (its own tests cover it), answered as a grown-up would.
    ASSERT_NE(ParentalGate::current(h.rt()), nullptr);
    EXPECT_TRUE(h.services.opened.empty());
    passTheGate(h);
    ASSERT_EQ(h.services.opened.size(), 1u);
    EXPECT_EQ(h.services.opened[0], "https://play.google.com/store/apps/details?id=com.duckyard.game");
    EXPECT_EQ(h.rt().sceneNumber(), kMainMenu);
}

TEST_F(MainMenu, BackKeyIsIgnoredUntilOneSecondAfterTheButtonsWake) {
    h.runUntil(t0 + 6.5);  // buttons enabled, exit1 not yet
    h.back();
    h.run(2);
    EXPECT_NEAR(popX(), 10.6f, 1e-4f);
}

TEST_F(MainMenu, BackKeyOpensTheQuitDialogAndNoClosesIt) {
    ready();
    h.back();
    h.run(1.6);
    EXPECT_NEAR(popX(), 0.f, 1e-3f);
    EXPECT_FALSE(h.obj("play").get<TapButton>()->enabled);
    EXPECT_FALSE(h.obj("PrivacyPolicies").get<UIButton>()->interactable);
    // While it is open, the Back key and the disabled buttons do nothing.
    h.back();
    h.tap("play");
    h.run(0.5);
    EXPECT_EQ(h.rt().sceneNumber(), kMainMenu);
    EXPECT_EQ(h.countOf("step mainmenu.play"), 0u);
    h.tap("no");
    h.run(1.6);
    EXPECT_NEAR(popX(), 10.6f, 1e-3f);
    EXPECT_TRUE(h.obj("play").get<TapButton>()->enabled);
    h.back();
    h.run(1.6);
    EXPECT_NEAR(popX(), 0.f, 1e-3f);
    h.tap("yes");
    EXPECT_TRUE(h.services.quitRequested);
}

// The box a sprite covers in the world, the size its picture is drawn at.
Vec2 drawnSize(GameObject& o) {
    Vec2 s = o.get<Sprite>()->size, k = o.worldTransform().scale();
    return {s.x * std::abs(k.x), s.y * std::abs(k.y)};
}

TEST_F(MainMenu, TheQuitDialogShadesTheMenuAndStayingIsTheButtonToSee) {
    ready();
    GameObject& shade = h.obj("quitShade");
    EXPECT_FALSE(shade.activeInHierarchy());
    h.back();
    h.run(1.6);
    ASSERT_TRUE(shade.activeInHierarchy());
    // Over the whole view, over every menu picture and under the dialog.
    Vec2 size = drawnSize(shade);
    EXPECT_GE(size.x, View::kWidth);
    EXPECT_GE(size.y, View::kHeight);
    const Sprite& dim = *shade.get<Sprite>();
    EXPECT_GT(dim.color.a, 0.2f);
    EXPECT_LT(dim.color.a, 0.9f) << "the menu still shows through";
    for (const char* under : {"bg", "man", "text", "play", "rate"})
        EXPECT_LT(h.obj(under).get<Sprite>()->order, dim.order) << under;
    for (const char* over : {"pop", "no", "yes"}) EXPECT_GT(h.obj(over).get<Sprite>()->order, dim.order) << over;
    // The privacy button is drawn above the world, where no shade reaches: it goes meanwhile.
    EXPECT_FALSE(h.obj("PrivacyPolicies").activeInHierarchy());

    // Staying comes first, and bigger; leaving is still a whole tap area.
    GameObject& no = h.obj("no");
    GameObject& yes = h.obj("yes");
    EXPECT_LT(no.worldTransform().apply({0, 0}).x, yes.worldTransform().apply({0, 0}).x);
    EXPECT_GT(drawnSize(no).x, drawnSize(yes).x * 1.2f);
    EXPECT_GT(no.get<BoxCollider>()->size.x, yes.get<BoxCollider>()->size.x);
    EXPECT_GE(yes.get<BoxCollider>()->size.x, 0.8f);
    EXPECT_GE(yes.get<BoxCollider>()->size.y, 0.8f);

    // Even a menu button armed by mistake cannot be reached through the shade.
    h.obj("play").get<TapButton>()->enabled = true;
    h.tap("play");
    EXPECT_EQ(h.countOf("step mainmenu.play"), 0u);
    EXPECT_EQ(h.rt().sceneNumber(), kMainMenu);
    h.obj("play").get<TapButton>()->enabled = false;

    h.tap("no");
    EXPECT_FALSE(shade.activeInHierarchy());
    EXPECT_TRUE(h.obj("PrivacyPolicies").activeInHierarchy());
    h.run(1.6);
    h.tap("play");
    EXPECT_EQ(h.countOf("step mainmenu.play"), 1u) << "the menu answers again";
}

TEST_F(MainMenu, PrivacyPanelOpensClosesAndBlocksTheBackKey) {
    ready();
    ASSERT_EQ(h.rt().world.find("Policy"), nullptr);  // inactive: cannot be found
    h.tap("PrivacyPolicies");
    EXPECT_TRUE(h.obj("Policy").activeSelf());
    EXPECT_TRUE(h.obj("CloseBtns").activeSelf());
    EXPECT_FALSE(h.obj("play").get<TapButton>()->enabled);
    h.back();
    h.run(1.6);
    EXPECT_NEAR(popX(), 10.6f, 1e-4f);
    h.tap("CloseBtns");
    EXPECT_FALSE(h.obj("Policy").activeSelf());
    EXPECT_TRUE(h.obj("play").get<TapButton>()->enabled);
    h.back();
    h.run(1.6);
    EXPECT_NEAR(popX(), 0.f, 1e-3f);
}

// The gate answered, and the moment its closing takes.
void passTheGate(Harness& h) {
    answerTheGate(h);
    h.run(0.5);
}

// What the privacy panel shows of itself, to compare before and after the gate.
std::vector<bool> panelState(Harness& h) {
    std::vector<bool> out;
    for (const char* name : {"Policy", "CloseBtns", "FullPolicy", "PrivacyOptions"})
        out.push_back(h.obj(name).activeInHierarchy());
    out.push_back(h.obj("play").get<TapButton>()->enabled);
    out.push_back(h.obj("PrivacyPolicies").get<UIButton>()->interactable);
    return out;
}

TEST_F(MainMenu, TheFullPrivacyPolicyOpensBehindTheGateAndItsBackLeavesThePanelAsItWas) {
    ready();
    h.tap("PrivacyPolicies");
    std::vector<bool> panel = panelState(h);
    ASSERT_TRUE(h.obj("FullPolicy").activeInHierarchy());
    h.tap("FullPolicy");
    h.frame();
    ASSERT_NE(ParentalGate::current(h.rt()), nullptr) << "the page lies behind the grown-ups' check";
    EXPECT_FALSE(h.obj("Policy").activeSelf()) << "the panel, drawn above the world, makes way for the gate";
    // The way back: nothing opens, and the panel stands as before.
    h.back();
    h.run(0.5);
    EXPECT_EQ(ParentalGate::current(h.rt()), nullptr);
    EXPECT_TRUE(h.services.opened.empty());
    EXPECT_EQ(panelState(h), panel);
    EXPECT_EQ(h.rt().sceneNumber(), kMainMenu);
    EXPECT_NEAR(popX(), 10.6f, 1e-4f) << "the gate's Back is not the menu's";
    // Through the gate: the address of the scene data, once, and the panel back again.
    h.tap("FullPolicy");
    h.frame();
    passTheGate(h);
    EXPECT_EQ(ParentalGate::current(h.rt()), nullptr);
    EXPECT_EQ(h.services.opened, std::vector<std::string>{"privacy.html"});
    EXPECT_EQ(panelState(h), panel);
    EXPECT_TRUE(h.errors().empty());
}

// The Back key closes the gate in front of rate or the privacy options and goes no further
// (no quit dialog in the same frame); what was under it works again.
TEST_F(MainMenu, TheBackKeyClosesTheGateAndTheButtonsUnderItWorkAgain) {
    ready();
    h.tap("rate");
    h.frame();
    ASSERT_NE(ParentalGate::current(h.rt()), nullptr);
    h.tap("play");  // under the gate
    EXPECT_EQ(h.countOf("step mainmenu.play"), 0u);
    h.back();
    h.frame();
    EXPECT_EQ(ParentalGate::current(h.rt()), nullptr);
    h.run(1.6);
    EXPECT_NEAR(popX(), 10.6f, 1e-4f) << "the gate's Back is not the menu's";
    EXPECT_TRUE(h.services.opened.empty());
    h.tap("rate");  // rate works again, and so does its gate's way back
    h.frame();
    ASSERT_NE(ParentalGate::current(h.rt()), nullptr);
    h.back();
    h.frame();
    ASSERT_EQ(ParentalGate::current(h.rt()), nullptr);
    // The privacy options' gate: Back leaves the panel up and working.
    h.tap("PrivacyPolicies");
    h.rt().callStep("mainmenu", "PrivacyOptions");
    h.frame();
    ASSERT_NE(ParentalGate::current(h.rt()), nullptr);
    h.back();
    h.frame();
    EXPECT_EQ(ParentalGate::current(h.rt()), nullptr);
    EXPECT_TRUE(h.obj("Policy").activeSelf());
    h.tap("CloseBtns");
    EXPECT_FALSE(h.obj("Policy").activeSelf());
    h.tap("play");
    EXPECT_EQ(h.rt().sceneNumber(), kLoadingScreen);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(MainMenu, TheDuckWalksAtAnEvenPaceAndStartsAgain) {
    // A new, identical request every frame must not disturb the walk.
    const double walk = 11.46 / 0.7;  // 16.371 s
    for (double t : {1.0, 5.0, 12.0}) {
        h.runUntil(t0 + t);
        // The walk was first requested in the first frame and first moved in the next one.
        float expected = -5.73f + 0.7f * static_cast<float>(h.rt().time() - t0);
        EXPECT_NEAR(h.obj("duck").position().x, expected, 0.02f) << "at " << t;
    }
    h.runUntil(t0 + walk + 0.05);
    EXPECT_EQ(h.countOf("step mainmenu.cd1"), 1u);
    EXPECT_LT(h.obj("duck").position().x, -5.6f);
    h.runUntil(t0 + 2 * walk + 0.1);
    EXPECT_EQ(h.countOf("step mainmenu.cd1"), 2u);
}

TEST(MainMenuReturn, GoingHomeReplaysTheEntrance) {
    Harness h;
    h.load(kMainMenu);
    h.run(7.2);
    GameManager::Instance(h.rt()).exit = false;  // as the story's play leaves it
    h.load(kMainMenu);
    h.run(0.1);
    EXPECT_LT(h.obj("play").position().y, -3.f);  // back off screen, coming in again
    h.back();
    h.run(2);
    EXPECT_NEAR(h.obj("pop").position().x, 10.6f, 1e-4f);
}

}  // namespace
}  // namespace dy::test
