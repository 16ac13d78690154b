// Scene 1, the trap, walked from its start to its next button as a child would.
#include <gtest/gtest.h>

#include <cmath>

#include "components/effects/tween_effects.h"
#include "game/scene_list.h"
#include "support/scene_moves.h"
#include "support/scene_walk.h"
#include "heard.h"

namespace dy::test {
namespace {

// Fixture for the trap scene. The scene waits at four taps, on duck1, duck2, button3 and stick,
// and between them runs timed steps. The tests wait for the step that arms a target, tap it and
// then compare the logged times of the steps that follow.
class Scene1 : public SceneWalk {
protected:
    Scene1() : SceneWalk("scene1", kScene1) {}
    // The ducks walk at 0.9 units per second along the straight line to their stop.
    double duckWalk(Vec3 from, float toX) {
        // The distance includes the climb or drop to y = -1.687. A duck that starts 3 to the side
        // and 4 above its stop covers 5 units and needs about 5.56 s.
        return std::hypot(toX - from.x, -1.687f - from.y) / 0.9;
    }
};

TEST_F(Scene1, StartsWithEveryTargetDisarmedAndTheAmbientSound) {
    for (const char* t : {"duck1", "duck2", "button3", "stick"}) EXPECT_FALSE(h.armed(t)) << t;
    for (const char* a : {"Arrow1", "Arrow2", "Arrow3", "Arrow4"}) EXPECT_EQ(h.alpha(a), 0.f) << a;
    // The two pictures trade places when duck2 is tapped, so just one of them may show at the
    // start.
    EXPECT_EQ(h.alpha("jaal2"), 1.f);
    EXPECT_EQ(h.alpha("jaal3"), 0.f);
    EXPECT_EQ(h.alpha("button3"), 0.f);
    ASSERT_FALSE(h.audio.played.empty());
    EXPECT_NE(h.audio.played[0].find("ducksound"), std::string::npos);
}

TEST_F(Scene1, TheWholeChainRunsInItsTimes) {
    Vec3 duck1From = h.obj("duck1").position();
    waitFor("Button_1_True");
    EXPECT_NEAR(at("CameraMove1"), 1.0, 1.5 / 60);
    EXPECT_NEAR(at("Duck_1_Move"), 1.0 + 0.7 + 0.2, 2.0 / 60);
    EXPECT_NEAR(at("Button_1_True") - at("Duck_1_Move"), duckWalk(duck1From, -11.27f), 1.5 / 60);
    EXPECT_EQ(h.alpha("Arrow1"), 1.f);
    EXPECT_TRUE(h.armed("duck1"));

    h.tap("duck1");
    Vec3 duck2From = h.obj("duck2").position();
    waitFor("Button_2_True");
    EXPECT_NEAR(at("Jaal_1_Move") - at("Button1"), 0.1, 1.5 / 60);
    EXPECT_NEAR(at("CameraMove2") - at("Jaal_1_Move"), 0.7, 1.5 / 60);
    EXPECT_NEAR(at("Duck_2_Move") - at("CameraMove2"), 1.7 + 2.0, 2.0 / 60);
    EXPECT_NEAR(at("Button_2_True") - at("Duck_2_Move"), duckWalk(duck2From, 0.73f), 1.5 / 60);
    EXPECT_NEAR(h.obj("jaal1").position().x, -10.8f, 1e-4f);
    EXPECT_FLOAT_EQ(h.obj("Main Camera").position().x, 0.f);
    EXPECT_FLOAT_EQ(h.obj("Main Camera").position().z, -10.f);  // the camera keeps its depth

    h.tap("duck2");
    EXPECT_EQ(h.alpha("jaal2"), 0.f);
    EXPECT_EQ(h.alpha("jaal3"), 1.f);
    waitFor("Button_3_True");
    EXPECT_NEAR(at("Button_3_True") - at("Button2"), 0.5, 1.5 / 60);
    EXPECT_EQ(h.alpha("button3"), 1.f);
    EXPECT_EQ(h.alpha("Arrow3"), 1.f);

    h.tap("button3");
    EXPECT_EQ(h.alpha("button3"), 0.f);
    waitFor("ChainUp");
    EXPECT_NEAR(at("ChainDown") - at("Button3"), 0.5, 1.5 / 60);
    EXPECT_NEAR(at("ChainUp") - at("ChainDown"), 0.15, 1.5 / 60);
    EXPECT_EQ(h.obj("duck2").parent(), &h.obj("chain"));
    EXPECT_EQ(h.obj("jaal3").parent(), &h.obj("chain"));
    // Attached at the chain's lowest point: the duck rises exactly as far as the chain.
    float duckY = h.obj("duck2").position().y, chainY = h.obj("chain").position().y;
    EXPECT_NEAR(h.obj("duck2").position().x, 0.73f, 1e-4f);
    waitFor("CameraMove3");
    EXPECT_NEAR(at("CameraMove3") - at("ChainUp"), 0.5 + 2.5, 2.0 / 60);
    EXPECT_NEAR(h.obj("chain").position().y, 10.5f, 1e-4f);
    EXPECT_NEAR(h.obj("duck2").position().y - duckY, 10.5f - chainY, 1e-3f);

    Vec3 duck3From = h.obj("duck3").position();
    waitFor("Button_4_True");
    EXPECT_NEAR(at("Duck_3_Move") - at("CameraMove3"), 0.7 + 2.0, 2.0 / 60);
    EXPECT_NEAR(at("Button_4_True") - at("Duck_3_Move"), duckWalk(duck3From, 11.35f), 1.5 / 60);

    h.tap("stick");
    waitFor("next1");
    EXPECT_NEAR(at("Rotate") - at("Button4"), 0.5, 1.5 / 60);
    EXPECT_NEAR(at("Step20") - at("Rotate"), 1.0, 1.5 / 60);
    EXPECT_NEAR(at("next1") - at("Rotate"), 2.0, 2.0 / 60);
    EXPECT_GE(h.timeOf(" Next Button Comes in the Scene 1 ... Trap Scene "), 0);
    EXPECT_NEAR(h.obj("stick").localEuler.z, -65.f, 1e-3f);
    EXPECT_NEAR(h.obj("basket").localEuler.z, 37.f, 1e-3f);
    h.run(1.05);
    nextButtonRestsAt(h, 12.55f, -2.16f);
    EXPECT_TRUE(h.rt().tweens.hasRunning(h.obj("next").handle(), TweenKind::scale));  // pulsing until tapped

    nextButtonLeadsTo(h, kScene2);
}

TEST_F(Scene1, TapsBeforeArmingDoNothing) {
    // Duck_1_Move runs at about 1.9 s and arming waits for the end of the walk.
    h.runUntil(t0 + 3.0);  // duck 1 is walking in
    h.tap("duck1");
    h.tap("stick");
    h.tap("button3");
    EXPECT_FALSE(ran("Button1"));
    EXPECT_FALSE(ran("Button4"));
    EXPECT_FALSE(ran("Button3"));
    waitFor("Button_1_True");
    // The same tap now works, which shows that the earlier one was refused and did not simply
    // miss.
    h.tap("duck1");
    EXPECT_TRUE(ran("Button1"));
}

TEST_F(Scene1, LegsStopTheMomentTheDuckArrives) {
    EXPECT_NE(h.obj("f1").get<ButtonEffect2>(), nullptr);
    h.run(2.5);
    float swinging = h.obj("f1").localEuler.z;
    h.run(0.1);
    // Without this check the later ones would also pass for legs that had never moved.
    EXPECT_NE(h.obj("f1").localEuler.z, swinging);  // it really swings while walking
    waitFor("Button_1_True");
    h.frame();  // the component goes at the end of its frame
    EXPECT_EQ(h.obj("f1").get<ButtonEffect2>(), nullptr);
    EXPECT_EQ(h.obj("ff1").get<ButtonEffect3>(), nullptr);
    // Taken after the components are gone; the angles must then stay exactly equal for a whole
    // second.
    float f1 = h.obj("f1").localEuler.z, ff1 = h.obj("ff1").localEuler.z;
    h.run(1.0);
    EXPECT_EQ(h.obj("f1").localEuler.z, f1);
    EXPECT_EQ(h.obj("ff1").localEuler.z, ff1);
    // The other ducks' legs still carry their swing.
    EXPECT_NE(h.obj("f2").get<ButtonEffect2>(), nullptr);
}

TEST_F(Scene1, TheStickTappedTwiceQuicklyRunsOnce) {
    waitFor("Button_1_True");
    h.tap("duck1");
    waitFor("Button_2_True");
    h.tap("duck2");
    waitFor("Button_3_True");
    h.tap("button3");
    waitFor("Button_4_True");
    h.tap("stick");
    h.tap("stick");
    // Rotate follows Button4 by 0.5 s, so 0.7 s is enough for a second run to show up if the
    // second tap had counted.
    h.run(0.7);
    EXPECT_EQ(h.countOf("step scene1.Button4"), 1u);
    EXPECT_EQ(h.countOf("step scene1.Rotate"), 1u);
}

TEST_F(Scene1, ATapOnTheBarBelowAFourByThreePictureNeverReachesTheParkedNextButton) {
    // A view of 9.6 by 5.4 drawn 1024 pixels wide is 576 high, which leaves 192 of the 768 pixels
    // to the bars.
    h.renderer.w = 1024, h.renderer.h = 768;
    h.runUntil(t0 + 30);
    h.down(12.55f, -3.5f);  // under the picture, where "next" waits to bounce in
    h.frame();
    h.up(12.55f, -3.5f);
    h.frame();
    h.run(0.5);
    EXPECT_FALSE(ran("play"));
    EXPECT_EQ(h.rt().sceneNumber(), kScene1);
}

// Uses its own harness, as it has to load the scene twice at chosen moments.
TEST(Scene1Replay, EnteringTwiceGivesTheSameStartAndDropsPendingSteps) {
    Harness h;
    h.load(kScene1);
    h.run(0.5);  // CameraMove1 is still pending
    Vec3 duck = h.obj("duck1").position();
    h.load(kScene1);
    // By now 1.1 s have passed since the first load but only 0.6 s since the second. A step
    // surviving from the first visit, due at 1.0 s, would already have run, while the second
    // visit's is still to come.
    h.run(0.6);
    // The first visit's delayed step died with its scene: only the second one's runs.
    EXPECT_EQ(h.countOf("step scene1.CameraMove1"), 0u);
    h.run(0.5);
    EXPECT_EQ(h.countOf("step scene1.CameraMove1"), 1u);
    // Exact equality holds because the duck does not start walking until about 1.9 s, well after
    // this moment.
    EXPECT_EQ(h.obj("duck1").position(), duck);
}

// Each duck quacks its own hello as it stops, in reach of the child's finger.
TEST_F(Scene1, EachDuckQuacksOnceAsItArrivesAndNotUnderACheer) {
    struct Arrival {
        const char* step;
        const char* quack;
        const char* tap;
        const char* thenStep;  // a target the child taps before the next duck comes, if any
        const char* thenTap;
    };
    const Arrival arrivals[] = {{"Button_1_True", "quack1", "duck1", nullptr, nullptr},
                                {"Button_2_True", "quack2", "duck2", "Button_3_True", "button3"},
                                {"Button_4_True", "quackquack", "stick", nullptr, nullptr}};
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.step);
        expectArrivalQuack(listenUntil(h, [&] { return ran(a.step); }), a.quack);
        h.tap(a.tap);
        if (a.thenStep) {
            waitFor(a.thenStep);
            h.tap(a.thenTap);
        }
    }
}

}  // namespace
}  // namespace dy::test
