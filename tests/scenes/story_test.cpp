// The whole game as the story bot plays it from the boot screen, through the command
// line's own loop.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/scene_list.h"
#include "support/harness.h"

namespace dy::test {
namespace {

struct StoryRun : LogLines {
    StoryRun() {
        GameManager::resetForTests();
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

TEST(Story, TheBotPlaysFromTheBootScreenThroughTheDuckHouse) {
    StoryRun r;
    while (r.timeOf("scene 5 is not built yet") < 0 && r.app->runtime().time() < 260) r.until(r.app->runtime().time() + 1);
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
        {"scene 5 is not built yet; going to the main menu", 174.0},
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
    EXPECT_EQ(r.app->runtime().sceneNumber(), kMainMenu);
    size_t errors = 0;
    for (auto& l : r.lines) errors += l.level == LogLevel::error;
    EXPECT_EQ(errors, 1u);  // only the scene that is not built yet
    for (const char* step : {"ShowerOut1", "SoapOut", "ShowerOut2", "DryerOut"})
        EXPECT_EQ(std::count_if(r.lines.begin(), r.lines.end(),
                                [&](const LogLine& l) { return l.text == "step scene2." + std::string(step) + " (delayed)"; }),
                  3)
            << step;
}

}  // namespace
}  // namespace dy::test
