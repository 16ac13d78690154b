// Scene 3, the duck house, from its start to its next button.
#include <gtest/gtest.h>

#include <cmath>

#include "game/scene_list.h"
#include "support/framing.h"
#include "support/scene_moves.h"
#include "support/scene_walk.h"
#include "heard.h"

namespace dy::test {
namespace {

// Plays Scene 3 through its logged steps: a test waits for the step that arms a target, taps it,
// then compares step times, positions and colours with numbers worked out here. A step that
// repeats for each duck is picked by a zero-based index, so the second duck's arrow is DuckBtnTrue
// number 1. The order is fixed: window, three ducks, window shut, sky dark and light again, next
// button. The night tests run the same scene at a finer frame rate to count the fade's steps.
class Scene3 : public SceneWalk {
protected:
    // At 200 frames a second the fade's waits (0.045 s, 0.04 s) are whole frames, so its
    // times can be checked to the frame.
    explicit Scene3(double fps = 60) : SceneWalk("scene3", kScene3, fps) {}
    // Walks the three ducks in: the tap on each as soon as its arrow shows.
    void allDucksIn() {
        waitFor("WindowBtnTrue");
        h.tap("window1");
        for (int n = 1; n <= 3; ++n) {
            waitFor("DuckBtnTrue", n - 1);
            h.tap(numbered("duck", n));
        }
        waitFor("WindowBack");
    }
};

TEST_F(Scene3, TapsBeforeTheirArrowShowsDoNothing) {
    h.tap("window1");
    h.tap("duck1");
    waitFor("WindowBtnTrue");
    // A time of -1 means that the step has not run, so these two lines show that the early taps
    // were dropped, not kept until the target was armed.
    EXPECT_EQ(at("WindowBtn1"), -1);
    EXPECT_EQ(at("DuckButton1"), -1);
    EXPECT_EQ(h.alpha("Arrow1"), 1.f);
    EXPECT_TRUE(h.armed("window1"));
    h.tap("duck1");  // the window is armed, the duck is not
    EXPECT_EQ(at("DuckButton1"), -1);
}

TEST_F(Scene3, EachTapCuesAtOnceAndMovesASecondLater) {
    waitFor("WindowBtnTrue");
    EXPECT_NEAR(at("WindowBtnTrue"), 1.0, 1.5 / 60);
    h.tap("window1");
    EXPECT_FALSE(h.armed("window1"));
    EXPECT_EQ(h.alpha("Arrow1"), 0.f);
    EXPECT_EQ(h.audio.played.back().find("tasksound.mp3") != std::string::npos, true);
    waitFor("DuckIn");
    EXPECT_NEAR(at("WindowMove1") - at("WindowBtn1"), 1.0, 1.5 / 60);
    EXPECT_NEAR(at("DuckIn") - at("WindowMove1"), 1.0, 1.5 / 60);
    Vec3 open = h.obj("window2").localPosition;
    EXPECT_NEAR(h.obj("window1").position().x, open.x, 1e-4);
    EXPECT_NEAR(h.obj("window1").position().y, open.y, 1e-4);
}

// Where each duck settles in the house: x from the window marker's x, and y.
constexpr float kSeatDx[] = {0.27f, -0.135f, -0.54f};
constexpr float kSeatY = -0.62f;

TEST_F(Scene3, DucksWalkAtOneSpeedAndSettleBesideTheMarker) {
    float markerX = h.obj("window2").localPosition.x;
    waitFor("WindowBtnTrue");
    h.tap("window1");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        std::string duck = numbered("duck", n);
        Vec3 from = h.obj(duck).position();
        waitFor("DuckBtnTrue", n - 1);
        double walkUp = at("DuckBtnTrue", n - 1) - at("DuckIn", n - 1);
        EXPECT_NEAR(walkUp, std::hypot(-2.63 - from.x, -2.3132 - from.y) / 0.9, 1.5 / 60);
        EXPECT_TRUE(h.armed(duck));
        EXPECT_EQ(h.alpha("Arrow2"), 1.f);
        // Waiting: the legs stand still.
        float leg = h.obj(numbered("f", n)).localEuler.z;
        h.run(0.5);
        EXPECT_EQ(h.obj(numbered("f", n)).localEuler.z, leg);
        h.tap(duck);
        waitFor("DuckIn", n);
        double leg1 = at("DuckMove2", n - 1) - at("DuckMove1", n - 1);
        double leg2 = at("DuckMove3", n - 1) - at("DuckMove2", n - 1);
        EXPECT_NEAR(at("DuckMove1", n - 1) - at((numbered("DuckButton", n)).c_str()), 1.0, 1.5 / 60);
        EXPECT_NEAR(leg1, std::hypot(-1.56 + 2.63, -1.7275 + 2.3132) / 0.9, 1.5 / 60);
        EXPECT_NEAR(leg2, std::hypot(-0.74 + 1.56, -0.27 + 1.7275) / 0.9, 1.5 / 60);
        Vec3 end = h.obj(duck).position();
        EXPECT_NEAR(end.x, markerX + kSeatDx[n - 1], 1e-4);
        EXPECT_NEAR(end.y, kSeatY, 1e-4);
    }
    waitFor("WindowBack");
    EXPECT_NEAR(at("WindowBack") - at("DuckIn", 3), 0.5, 1.5 / 60);
}

// The doorway of house.svg (x 74..264, y 46..182 of its 340 x 305) and the straw along its
// floor (from y 165 down), in world units where the scene puts the house.
struct Doorway {
    float left, right, top, straw, floor;
};
Doorway doorway(Harness& h) {
    GameObject& house = h.obj("house");
    Box2 b = spriteBox(house, *house.get<Sprite>());
    auto x = [&](float px) { return b.minX + px / 340 * (b.maxX - b.minX); };
    auto y = [&](float px) { return b.maxY - px / 305 * (b.maxY - b.minY); };
    return {x(74), x(264), y(46), y(165), y(182)};
}

TEST_F(Scene3, TheDucksStandApartOnTheStrawAndNoneShowsOverTheShutWindow) {
    allDucksIn();
    Doorway door = doorway(h);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        Box2 duck = shownBox(h.rt(), h.obj(numbered("duck", n)));
        EXPECT_GE(duck.minX, door.left);
        EXPECT_LE(duck.maxX, door.right);
        EXPECT_LE(duck.maxY, door.top);
        // The feet are down in the straw, not above it and not through the floor.
        for (const char* leg : {"f", "ff"}) {
            GameObject& l = h.obj(numbered(leg, n));
            float foot = spriteBox(l, *l.get<Sprite>()).minY;
            EXPECT_LE(foot, door.straw) << leg;
            EXPECT_GE(foot, door.floor) << leg;
        }
    }
    // Side by side, far enough apart that each one's head shows on its own.
    for (int n = 1; n < 3; ++n) {
        float gap = h.obj(numbered("duck", n)).position().x - h.obj(numbered("duck", n + 1)).position().x;
        EXPECT_GE(gap, 0.38f) << "duck" << n << " and duck" << n + 1;
    }
    // From the moment the window is shut until day breaks, it hides every part of every duck.
    h.run(1 + 1.0 / 60);
    ASSERT_NEAR(h.obj("window1").position().y, -0.26f, 1e-4);
    Box2 shutter = shownBox(h.rt(), h.obj("window1"));
    int nights = 0;
    while (!ran("Day") && h.rt().time() - t0 < 60) {
        for (int n = 1; n <= 3; ++n) {
            Box2 duck = shownBox(h.rt(), h.obj(numbered("duck", n)));
            bool hidden = duck.minX >= shutter.minX && duck.maxX <= shutter.maxX && duck.minY >= shutter.minY &&
                          duck.maxY <= shutter.maxY;
            if (!hidden) {
                ADD_FAILURE() << "duck" << n << " shows at " << h.rt().time() - t0 << " s: y up to " << duck.maxY
                              << ", the shutter's top " << shutter.maxY;
                return;
            }
        }
        ++nights;
        h.frame();
    }
    EXPECT_TRUE(ran("Day"));
    EXPECT_GT(nights, 60 * 10);
}

class Scene3Night : public Scene3 {
protected:
    // At this rate 0.045 s is 9 frames and 0.04 s is 8; at 60 frames a second they would be 2.7
    // and 2.4.
    Scene3Night() : Scene3(200) {}
};

TEST_F(Scene3Night, TheSkyTakes201StepsEachWayOnItsWaits) {
    allDucksIn();
    Sprite& sky = *h.obj("sky").get<Sprite>();
    ASSERT_EQ(sky.color.r, 1.f);
    int darker = 0, lighter = 0;
    float lowest = 1;
    double firstDark = -1, firstLight = -1;
    Color last = sky.color;
    // The 60 s limit ends the loop if the fade stalls, and the assertion on Step20 below then
    // fails instead of the test hanging.
    while (at("Step20") < 0 && h.rt().time() - t0 < 60) {
        h.frame();
        // Counting frames on which the colour changed counts the steps, since steps are at least 8
        // frames apart and two cannot fall into one frame.
        if (sky.color.r < last.r) {
            if (darker++ == 0) firstDark = h.rt().time() - t0;
        }
        if (sky.color.r > last.r) {
            if (lighter++ == 0) firstLight = h.rt().time() - t0;
        }
        EXPECT_EQ(sky.color.a, 1.f);
        EXPECT_EQ(sky.color.g, sky.color.r);
        lowest = std::min(lowest, sky.color.r);
        last = sky.color;
    }
    ASSERT_GE(at("Step20"), 0);
    EXPECT_EQ(darker, 201);
    EXPECT_EQ(lighter, 201);
    EXPECT_LT(lowest, 0.f);
    EXPECT_GT(lowest, -0.005f);
    EXPECT_EQ(sky.color.r, 1.f);  // back to exactly full light
    const double frame = 1.0 / 200;
    EXPECT_NEAR(firstDark - at("WindowBack"), 1.5, frame + 1e-6);
    // 201 steps have 200 gaps between them, then one more wait and a further second: 1.5 + 9 +
    // 0.045 + 1 = 11.545 s. The way back to light gives 1.5 + 8 + 0.04 + 1 = 10.54 s.
    EXPECT_NEAR(at("Day") - at("WindowBack"), 1.5 + 200 * 0.045 + 0.045 + 1, 2 * frame);
    EXPECT_NEAR(firstLight - at("Day"), 1.5, frame + 1e-6);
    EXPECT_NEAR(at("Step20") - at("Day"), 1.5 + 200 * 0.04 + 0.04 + 1, 2 * frame);
}

TEST_F(Scene3, TheNextButtonLeadsToSceneNumberFive) {
    allDucksIn();
    waitFor("next1", 0, 40);
    EXPECT_EQ(h.countOf(" Next Button Comes in the Scene 3 ... Duck House wala "), 1u);
    EXPECT_NEAR(h.obj("window1").position().x, -0.6617f, 1e-4);
    h.run(1.2);
    nextButtonRestsAt(h, 3.09f, -0.95f);
    nextButtonLeadsTo(h, kScene4);
}

// Each duck quacks its own hello as it stops by the house to be tapped.
TEST_F(Scene3, EachDuckQuacksOnceAsItArrivesAndNotUnderACheer) {
    waitFor("WindowBtnTrue");
    h.tap("window1");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        expectArrivalQuack(listenUntil(h, [&] { return at("DuckBtnTrue", n - 1) >= 0; }), quacks()[n - 1]);
        h.tap(numbered("duck", n));
    }
    Heard rest = listenUntil(h, [&] { return ran("next1"); });
    for (const std::string& q : quacks()) EXPECT_FALSE(rest.heardBefore(q)) << q << " after the last duck went in";
}

}  // namespace
}  // namespace dy::test
