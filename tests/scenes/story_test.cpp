// The whole game as the story bot plays it from the boot screen, through the command
// line's own loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "ads/vask_ad_handler.h"
#include "app/dump.h"
#include "game/boot_screen.h"
#include "game/scene_list.h"
#include "support/harness.h"

namespace dy::test {
namespace {

struct StoryRun {
    StoryRun() {
        GameManager::resetForTests();
        services.clock = &real;
        Options o;
        o.autoplay = true;
        o.trace = true;
        app = std::make_unique<GameApp>(o, Platform{&renderer, &audio, nullptr, &services});
        app->runtime().log.addSink([this](const LogLine& l) { lines.push_back(l); });
        EXPECT_TRUE(app->begin());
    }
    void until(double t) {
        while (app->runtime().time() < t) {
            real += 1.0 / 60;
            ASSERT_TRUE(app->step(1.0 / 60, {}, false));
        }
    }
    double at(const std::string& text) const {
        for (auto& l : lines)
            if (l.text.find(text) != std::string::npos) return l.time;
        return -1;
    }
    NullRenderer renderer;
    NullAudio audio;
    NullServices services;
    double real = 0;
    std::vector<LogLine> lines;
    std::unique_ptr<GameApp> app;
};

TEST(Story, TheBotPlaysFromTheBootScreenThroughTheDuckHouse) {
    StoryRun r;
    while (r.at("scene 5 is not built yet") < 0 && r.app->runtime().time() < 260) r.until(r.app->runtime().time() + 1);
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
        double t = r.at(text);
        ASSERT_GE(t, 0) << "never logged: " << text;
        EXPECT_GE(t, last) << text;
        EXPECT_GE(t, notBefore) << text;
        last = t;
    }
    // The loading screen lasted its 4.075 s (plus the frame in which it starts).
    EXPECT_NEAR(r.at("load scene 2 \"scene1\"") - r.at("load scene 1 \"loading\""), 4.075 + 1.0 / 60, 1.5 / 60);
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

// Stands in for an ad manager that never gives the go-ahead (no consent, no network).
struct SilentAds : AdManagerApi {
    void ShowAppOpenAd() override { ++openAds; }
    void showBigBanner() override {}
    void hideBigBanner() override {}
    void showInterstitial() override {}
    void RemoveBanner() override {}
    void setSecondNetworkConsent(bool) override {}
    int openAds = 0;
};

TEST(BootScreenFallback, WithoutAGoAheadTheBootScreenGivesItselfOne) {
    SilentAds ads;
    AdManagerApi::instance = &ads;
    Harness h;
    h.load(kBootScreen);
    h.run(6 + 8 + 0.1);
    EXPECT_EQ(ads.openAds, 1);  // 8 s after its own go-ahead
    h.run(2);
    EXPECT_EQ(h.rt().sceneNumber(), kMainMenu);
    EXPECT_NEAR(h.timeOf("load scene 12"), 6 + 10 + 1.0 / 60, 1.5 / 60);
    AdManagerApi::instance = nullptr;
}

TEST(BootScreenFallback, AGoAheadInTimeMakesTheFallbackDoNothing) {
    SilentAds ads;
    AdManagerApi::instance = &ads;
    Harness h;
    h.load(kBootScreen);
    h.run(1);
    Loading::inScene(h.rt())->StartOpenAd();
    h.run(10.1);
    EXPECT_EQ(h.rt().sceneNumber(), kMainMenu);
    EXPECT_EQ(ads.openAds, 1);
    EXPECT_EQ(h.countOf("no go-ahead"), 0u);
    AdManagerApi::instance = nullptr;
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

}  // namespace
}  // namespace dy::test
