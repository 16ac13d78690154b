// The whole game as the story bot plays it from the boot screen, through the command
// line's own loop.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/drag/drag_members.h"
#include "game/scene_list.h"
#include "support/harness.h"

namespace dy::test {
namespace {

struct StoryRun : LogLines {
    StoryRun() {
        services.clock = &real;
        Options o;
        o.autoplay = true;
        o.trace = true;
        app = std::make_unique<GameApp>(o, Platform{&renderer, &audio, nullptr, &services});
        listenTo(app->runtime().log);
        EXPECT_TRUE(app->begin());
    }
    void until(double t) {
        while (app->runtime().time() < t) {
            real += 1.0 / 60;
            ASSERT_TRUE(app->step(1.0 / 60, {}, false));
        }
    }
    NullRenderer renderer;
    NullAudio audio;
    NullServices services;
    double real = 0;
    std::unique_ptr<GameApp> app;
};

TEST(Story, TheBotPlaysTheWholeStoryTakesReplayPlaysItAgainAndGoesHome) {
    StoryRun r;
    while (r.timeOf("step scene9.home (tap)") < 0 && r.app->runtime().time() < 1100) r.until(r.app->runtime().time() + 1);
    // Each milestone in order, at the times the screens and the trap scene give.
    std::vector<std::pair<std::string, double>> milestones = {
        {"load scene 0 \"boot\"", 0},
        {"load scene 12 \"mainmenu\"", 10.0},
        {"step mainmenu.step4", 16.0},
        {"step mainmenu.play (tap)", 16.0},
        {"load scene 1 \"loading\"", 16.0},
        {"load scene 2 \"scene1\"", 20.0},
        {"step scene1.Button1 (tap)", 26.0},
        {"step scene1.Button2 (tap)", 38.0},
        {"step scene1.Button3 (tap)", 39.0},
        {"step scene1.Button4 (tap)", 53.0},
        {" Next Button Comes in the Scene 1 ... Trap Scene ", 55.0},
        {"step scene1.play (tap)", 57.0},
        {"load scene 3 \"scene2\"", 61.0},
        // Every tool of every duck handed over, rubbed until its stage passed, taken away.
        {"step scene2.ShowerOut1 (delayed)", 65.0},
        {"step scene2.SoapOut (delayed)", 70.0},
        {"step scene2.ShowerOut2 (delayed)", 75.0},
        {"step scene2.DryerOut (delayed)", 80.0},
        {" Next Button Comes in the Scene 2 ... CleanUp ", 120.0},
        {"step scene2.play (tap)", 120.0},
        {"load scene 4 \"scene3\"", 124.0},
        {"step scene3.WindowBtn1 (tap)", 125.0},
        {"step scene3.DuckButton1 (tap)", 125.0},
        {"step scene3.DuckButton2 (tap)", 125.0},
        {"step scene3.DuckButton3 (tap)", 125.0},
        {"step scene3.Day (delayed)", 150.0},
        {" Next Button Comes in the Scene 3 ... Duck House wala ", 170.0},
        {"step scene3.play (tap)", 170.0},
        {"load scene 5 \"scene4\"", 209.0},
        // Three plates filled, then the window and the three ducks tapped.
        {"step scene4.Rotate1 (call)", 212.0},
        {"step scene4.SeedShow (delayed)", 214.0},
        {"step scene4.PacketOut (delayed)", 226.0},
        {"step scene4.WindowBtn1 (tap)", 230.0},
        {"step scene4.DuckButton3 (tap)", 248.0},
        {" Feeding ", 257.0},
        {" Next Button Comes in the Scene 4 ... Feeding ", 259.0},
        {"step scene4.play (tap)", 262.0},
        {"load scene 6 \"mini1\"", 266.0},
        {"step mini1.addDrag1 (tween)", 270.0},
        {"step mini1.CameraMove2 (delayed)", 277.0},
        {"step mini1.CameraMove3 (delayed)", 288.0},
        {" Next Button Comes in the Mini Game 1 ... Make the Nest ", 298.0},
        {"step mini1.play (tap)", 300.0},
        {"load scene 7 \"scene5\"", 305.0},
        {"step scene5.WindowBtn1 (tap)", 309.0},
        {"step scene5.DuckButton1 (tap)", 312.0},
        {"step scene5.WindowBack3 (tween)", 343.0},
        {" Next Buttom Comes in the Scene 5 ... ", 345.0},
        {"step scene5.play (tap)", 347.0},
        {"load scene 8 \"scene6\"", 352.0},
        // The ducks leave their boxes, then the six eggs go into the basket two by two.
        {"step scene6.DuckButton1 (tap)", 357.0},
        {"step scene6.DuckButton3 (tap)", 381.0},
        {" Collect Eggs  ", 388.0},
        {"step scene6.CameraMove5 (call)", 394.0},
        {"step scene6.CameraMove6 (call)", 399.0},
        {"step scene6.Step20 (call)", 405.0},
        {" Next Button Comes in the scene 6 .... Eggs Lay ", 405.0},
        {"step scene6.play (tap)", 408.0},
        {"load scene 9 \"scene7\"", 412.0},
        // Seven damaged eggs picked off the belt.
        {"step scene7.AddDrag (delayed)", 416.0},
        {" Damage  And Balti  Collision  ", 417.0},
        {"step scene7.Step20 (call)", 428.0},
        {"step scene7.play (tap)", 431.0},
        {"load scene 10 \"scene8\"", 435.0},
        // Five eggs into the incubator, 21 days, five chicks into the basket.
        {"step scene8.LidButton (tap)", 437.0},
        {"step scene8.LidUp (call)", 448.0},
        {"step scene8.BrokenShow (delayed)", 462.0},
        {"Chick 1 debug", 464.0},
        {"step scene8.BasketOut (call)", 471.0},
        {" Next Button Comes in the Scene 8 ...  Incubator ", 473.0},
        {"step scene8.play (tap)", 476.0},
        {"load scene 11 \"scene9\"", 480.0},
        // Six chicks into the box, the lid, the box onto the truck, the end buttons.
        {"step scene9.addDarg1 (delayed)", 484.0},
        {" Chicks  And Box  Collision  ", 485.0},
        {"step scene9.CameraMove2 (call)", 495.0},
        {"step scene9.ClosedButton (tap)", 498.0},
        {"step scene9.BoxMoveIn (call)", 500.0},
        {" Next Button Comes in the scene 9 ... Last ", 505.0},
        {"step scene9.ssf (tween)", 510.0},
        {"step scene9.replay (tap)", 510.0},
    };
    double last = -1;
    for (auto& [text, notBefore] : milestones) {
        double t = r.timeOf(text);
        ASSERT_GE(t, 0) << "never logged: " << text;
        EXPECT_GE(t, last) << text;
        EXPECT_GE(t, notBefore) << text;
        last = t;
    }
    // The loading screen lasted its 4.075 s (plus the frame in which it starts).
    EXPECT_NEAR(r.timeOf("load scene 2 \"scene1\"") - r.timeOf("load scene 1 \"loading\""), 4.075 + 1.0 / 60, 1.5 / 60);
    // Replay starts the story again at Scene 1, and the second time round the bot goes home.
    double replay = r.timeOf("step scene9.replay (tap)");
    double again = r.timeOf("load scene 2 \"scene1\"", 1);
    double home = r.timeOf("step scene9.home (tap)");
    EXPECT_NEAR(again - replay, 4.1, 0.05);
    EXPECT_GT(home, again);
    EXPECT_GT(r.timeOf("step scene9.ssf (tween)", 1), again);
    r.until(home + 4.2);
    EXPECT_EQ(r.app->runtime().sceneNumber(), kMainMenu);
    EXPECT_GT(r.lastTimeOf("load scene 12 \"mainmenu\""), home);
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    // Every tool, plate, nest, box, egg and chick had its turn each time round, and only one.
    auto runs = [&](const std::string& line) {
        return std::count_if(r.lines.begin(), r.lines.end(), [&](const LogLine& l) { return l.text == line; });
    };
    EXPECT_EQ(runs("step scene4.Rotate1 (call)"), 2 * 3);
    for (const char* step : {"Nest1", "Nest2", "Nest3"})
        EXPECT_EQ(runs("step mini1." + std::string(step) + " (call)"), 2 * 3) << step;
    for (const char* step : {"WindowBack1", "WindowBack2", "WindowBack3"})
        EXPECT_EQ(runs("step scene5." + std::string(step) + " (tween)"), 2) << step;
    EXPECT_EQ(runs(" Basket  And Egg  Collision "), 2 * 6);
    EXPECT_EQ(runs(" Damage  And Balti  Collision  "), 2 * 7);
    EXPECT_EQ(runs("step scene8.LidUp (call)"), 2);
    EXPECT_EQ(runs("step scene8.BasketOut (call)"), 2);
    EXPECT_EQ(runs(" Chicks  And Box  Collision  "), 2 * 6);
    EXPECT_EQ(runs("step scene9.CameraMove2 (call)"), 2);
    for (const char* step : {"ShowerOut1", "SoapOut", "ShowerOut2", "DryerOut"})
        EXPECT_EQ(runs("step scene2." + std::string(step) + " (delayed)"), 2 * 3) << step;
    // The counters the scenes share are back where a new story needs them.
    const GameManager& gm = GameManager::Instance(r.app->runtime());
    EXPECT_EQ(gm.PacketCounter, 0);
    EXPECT_EQ(gm.EggCounter, 0);
    EXPECT_EQ(gm.LeftCount, 0);
    EXPECT_EQ(s8_Drag1::count(r.app->runtime()), 0);
    EXPECT_EQ(s8_Drag2::count(r.app->runtime()), 0);
}

}  // namespace
}  // namespace dy::test
