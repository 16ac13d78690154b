// Scene 2, the clean-up: the tools' trigger rules, and the scene scrubbed from its start to
// its next button as a child would.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "components/drag/drag_members.h"
#include "game/intro_screen.h"
#include "game/scene_list.h"
#include "runtime/sound.h"
#include "scenes/scene2/scene2.h"
#include "support/scene_moves.h"
#include "support/scene_walk.h"

namespace dy::test {
namespace {

// --- The single-precision steps -------------------------------------------------------

TEST(AlphaSteps, TwentyStepsCrossFromOneEndToTheOtherInSinglePrecision) {
    float a = 0;
    for (int i = 0; i < 19; ++i) a += 0.05f;
    EXPECT_LT(a, 1.f);
    a += 0.05f;
    EXPECT_EQ(a, 1.0000001f);  // twenty raises overshoot by one ulp: the test (>= 1) passes
    for (int i = 0; i < 19; ++i) a -= 0.05f;
    EXPECT_GT(a, 0.f);
    a -= 0.05f;
    EXPECT_LE(a, 0.f);
}

// --- Scene fixture ------------------------------------------------------------------------

class Scene2 : public SceneWalk {
protected:
    Scene2() : SceneWalk("scene2", kScene2) {}
    scene2& ctl() { return *h.obj("scene2").get<scene2>(); }
    Vec2 grabPoint(GameObject& o) {
        auto* c = o.get<BoxCollider>();
        return o.worldTransform().apply({c->offset.x, c->offset.y});
    }
    static std::string volumeOf(const std::string& tool) {
        return tool == "shower" ? "ShowerCollider" : tool == "soap" ? "SoapCollider" : "DryerCollider";
    }
    std::vector<std::string> spritesOf(int duck) {
        std::vector<std::string> out;
        for (int i = 1; i <= 3; ++i) out.push_back(std::string("d") + std::to_string(3 * (duck - 1) + i));
        for (int i = 1; i <= 3; ++i) out.push_back(std::string("dd") + std::to_string(3 * (duck - 1) + i));
        for (int i = 1; i <= 6; ++i) out.push_back(std::string("w") + std::to_string(6 * (duck - 1) + i));
        return out;
    }
    bool carriesDrag(const std::string& tool) {
        GameObject& o = h.obj(tool);
        for (auto& c : o.components())
            if (!c->destroyed() && dynamic_cast<DragComponent*>(c.get())) return true;
        return false;
    }
    // Grabs the tool and rubs its trigger volume over every sprite of the duck, resting on
    // each for `rest` seconds, for at most `laps` laps or until the stage takes the tool.
    // Returns the game time at which the tool was taken, or -1.
    double scrub(const std::string& tool, int duck, double rest = 0.1, int laps = 20, bool letGo = true) {
        GameObject& t = h.obj(tool);
        Vec2 grab = grabPoint(t);
        Vec3 v = h.obj(volumeOf(tool)).position();
        Vec2 work{v.x - grab.x, v.y - grab.y};
        h.down(grab.x, grab.y);
        h.frame();
        double taken = -1;
        for (int lap = 0; lap < laps && taken < 0; ++lap) {
            for (const std::string& s : spritesOf(duck)) {
                Vec3 p = h.obj(s).position();
                h.move(p.x - work.x, p.y - work.y);
                double until = h.rt().time() + rest;
                while (h.rt().time() < until - 1e-9 && taken < 0) {
                    h.frame();
                    if (!carriesDrag(tool)) taken = h.rt().time();
                }
                if (taken >= 0) break;
            }
        }
        if (letGo) {
            h.up(0, 0);
            h.frame();
        }
        return taken < 0 ? -1 : taken - t0;
    }
};

TEST_F(Scene2, StartResetsTheIntroCountAndArmsOnlyTheFirstWash) {
    laoding::counterforload(h.rt()) = 2;  // as after two runs of the intro
    h.load(kScene2);
    h.frame();
    EXPECT_EQ(laoding::counterforload(h.rt()), 0);
    scene2& c = ctl();
    EXPECT_EQ(c.counter, 0);
    bool* flags[] = {&c.shower12, &c.shower13, &c.soap1, &c.soap2, &c.soap3, &c.shower2,
                     &c.shower22, &c.shower23, &c.dryer1, &c.dryer2, &c.dryer3};
    EXPECT_TRUE(c.shower1);
    for (bool* f : flags) EXPECT_FALSE(*f);
    for (const std::string& s : spritesOf(1)) EXPECT_EQ(h.alpha(s), s[0] == 'd' && s[1] != 'd' ? 1.f : 0.f) << s;
}

TEST_F(Scene2, ThreeDucksScrubbedCleanLeadToTheNextButton) {
    struct Stage {
        const char* tool;
        const char* arrive;  // the step that hands the tool to the child
        const char* out;     // the step that takes it away, 1 s after the stage passed
    };
    const Stage stages[] = {{"shower", "addDrag1", "ShowerOut1"},
                            {"soap", "addDarg2", "SoapOut"},
                            {"shower", "addDrag3", "ShowerOut2"},
                            {"dryer", "addDrag4", "DryerOut"}};
    for (int duck = 1; duck <= 3; ++duck) {
        for (const Stage& s : stages) {
            SCOPED_TRACE(std::string("duck ") + std::to_string(duck) + " " + s.out);
            waitFor(s.arrive, duck - 1);
            EXPECT_EQ(h.alpha(s.tool == std::string("soap") ? "Arrow2" : s.tool == std::string("dryer") ? "Arrow3" : "Arrow1"), 1.f);
            h.run(0.2);
            double taken = scrub(s.tool, duck);
            ASSERT_GE(taken, 0) << "the stage never passed";
            EXPECT_EQ(h.alpha("Arrow"), 0.f);
            waitFor(s.out, duck - 1);
            EXPECT_NEAR(at(s.out, duck - 1) - taken, 1.0, 1.5 / 60);
        }
        waitFor("DrumOut", duck - 1);
        // The duck is clean and dry: no dirt, no foam, no water left on it.
        for (const std::string& sp : spritesOf(duck)) EXPECT_LE(h.alpha(sp), 0.f) << sp;
    }
    waitFor("next1");
    EXPECT_EQ(ctl().counter, 0);
    EXPECT_NEAR(at("Step20") - at("DrumIn", 3), 1.0, 1.5 / 60);
    EXPECT_NEAR(at("next1") - at("Step20"), 1.0, 1.5 / 60);
    EXPECT_EQ(h.countOf(" Next Button Comes in the Scene 2 ... CleanUp "), 1u);
    // Each out step ran exactly once per duck.
    for (const char* step : {"ShowerOut1", "SoapOut", "ShowerOut2", "DryerOut", "DrumOut"})
        EXPECT_EQ(h.countOf("step scene2." + std::string(step) + " ("), 3u) << step;
    h.run(1.2);
    nextButtonLeadsTo(h, kScene3);
}

TEST_F(Scene2, AToolLetGoEarlyGoesHomeAndTheDuckKeepsWhatWasDone) {
    waitFor("addDrag1");
    h.run(0.2);
    // A short rub on the head only, then the finger lets go.
    GameObject& shower = h.obj("shower");
    Vec2 grab = grabPoint(shower);
    Vec3 v = h.obj("ShowerCollider").position();
    Vec3 head = h.obj("d1").position();
    h.down(grab.x, grab.y);
    h.frame();
    h.move(head.x - (v.x - grab.x), head.y - (v.y - grab.y));
    h.run(0.1);
    EXPECT_TRUE(h.obj("watersound").get<Sound>()->isPlaying());
    h.up(0, 0);
    h.frame();
    Vec3 home = h.obj("shower").position();
    EXPECT_NEAR(home.x, 2.836f, 1e-4);
    EXPECT_NEAR(home.y, -1.116f, 1e-4);
    EXPECT_EQ(h.alpha("Arrow1"), 1.f);
    EXPECT_EQ(h.alpha("Arrow"), 0.f);
    EXPECT_FALSE(h.obj("watersound").get<Sound>()->isPlaying());
    std::map<std::string, float> kept;
    for (const std::string& s : spritesOf(1)) kept[s] = h.alpha(s);
    EXPECT_LT(kept["d1"], 1.f);
    EXPECT_GT(kept["w1"], 0.f);
    h.run(1);
    for (auto& [s, a] : kept) EXPECT_EQ(h.alpha(s), a) << s;
    EXPECT_TRUE(ctl().shower1);
    // The next grab carries on from there.
    EXPECT_GE(scrub("shower", 1), 0);
    EXPECT_TRUE(ctl().soap1);
}

TEST_F(Scene2, AFinishedStageLeavesTheToolWhereTheFingerIsUntilItsOutStep) {
    waitFor("addDrag1");
    h.run(0.2);
    double taken = scrub("shower", 1, 0.1, 20, false);
    ASSERT_GE(taken, 0);
    Vec3 where = h.obj("shower").position();
    EXPECT_GT(std::abs(where.x - 2.836f), 0.5f);  // not sent home
    EXPECT_TRUE(h.obj("watersound").get<Sound>()->isPlaying());  // still running until the out step
    waitFor("ShowerOut1");
    EXPECT_FALSE(h.obj("watersound").get<Sound>()->isPlaying());
    h.up(0, 0);
    h.run(1.1);
    EXPECT_NEAR(h.obj("shower").position().x, 12.836f, 1e-3);
}

TEST_F(Scene2, LettingGoInTheFrameTheStagePassesLeavesOnlyTheNextToolsArrow) {
    waitFor("addDrag1");
    h.run(0.2);
    Vec2 grab = grabPoint(h.obj("shower"));
    h.down(grab.x, grab.y);
    h.frame();
    // The last drop fills in the very physics step before the finger lifts: the release and
    // the stage's pass fall in one frame.
    for (const std::string& s : spritesOf(1)) h.obj(s).get<Sprite>()->color.a = s[0] == 'w' ? 1.f : 0.f;
    h.up(grab.x, grab.y);
    h.frame();
    waitFor("addDarg2");
    h.frame();
    for (const char* a : {"Arrow", "Arrow1", "Arrow3"}) EXPECT_EQ(h.alpha(a), 0.f) << a;
    EXPECT_EQ(h.alpha("Arrow2"), 1.f);
}

TEST_F(Scene2, AFingerAlreadyOnTheShowerAsItSlidesInMustLiftBeforeItWorks) {
    auto clicks = [&] {
        return std::count_if(h.audio.played.begin(), h.audio.played.end(),
                             [](const std::string& p) { return p.find("click") != std::string::npos; });
    };
    waitFor("ShowerIn1");
    h.run(0.95);
    Vec2 p = grabPoint(h.obj("shower"));
    h.down(p.x, p.y);  // the child holds the shower before it is hers to take
    h.frame();
    waitFor("addDrag1");
    auto before = clicks();
    h.move(p.x - 2, p.y);
    h.run(0.5);
    EXPECT_NEAR(h.obj("shower").position().x, 2.836f, 1e-4) << "it followed a finger that never grabbed it";
    EXPECT_EQ(clicks(), before);
    EXPECT_EQ(h.alpha("Arrow1"), 1.f);
    h.up(p.x - 2, p.y);
    h.frame();
    // A fresh press takes it, with its click.
    Vec2 q = grabPoint(h.obj("shower"));
    h.down(q.x, q.y);
    h.frame();
    EXPECT_EQ(clicks(), before + 1);
    h.move(q.x - 1, q.y);
    h.frame();
    EXPECT_NEAR(h.obj("shower").position().x, 2.836f - 1, 1e-3);
}

TEST_F(Scene2, TheDryerDriesNothingUntilItIsInTheHand) {
    for (const char* arrive : {"addDrag1", "addDarg2", "addDrag3"}) {
        waitFor(arrive);
        h.run(0.2);
        ASSERT_GE(scrub(arrive == std::string("addDarg2") ? "soap" : "shower", 1), 0) << arrive;
    }
    // It slides in and waits beside the duck, overlapping its drops, but nobody holds it.
    waitFor("addDrag4");
    h.run(3);
    for (int i = 1; i <= 6; ++i) EXPECT_GE(h.alpha(numbered("w", i)), 1.f) << numbered("w", i);
    EXPECT_TRUE(ctl().dryer1);
    EXPECT_GE(scrub("dryer", 1), 0);
    EXPECT_TRUE(ctl().shower12);
}

}  // namespace
}  // namespace dy::test
