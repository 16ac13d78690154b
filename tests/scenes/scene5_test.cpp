// Scene 5, the nest boxes, from its start to its next button.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/scene_list.h"
#include "runtime/particle_system.h"
#include "support/scene_moves.h"
#include "support/scene_walk.h"
#include "heard.h"

namespace dy::test {
namespace {

// Plays Scene 5 as the same round at three boxes: the camera arrives, the window is tapped open,
// the duck is tapped and walks in on two legs, and the window shuts. Each round is driven by a row
// of kBoxes, whose number is built into the names of steps and objects, and a row's last step
// leads on to the next box or to the end. Tests advance time mostly through until and pass, which
// check on every frame which targets are armed. Times are compared within one and a half frames,
// 0.025 s.
constexpr double kFrame = 1.5 / 60;

// What the child sees and taps at each box, and where things must end up; written out
// here on their own so that a slip in the controller's table shows.
struct BoxCase {
    std::string n;  // "1", "2", "3"
    float cameraX;
    // Where the duck ends up, as an x distance from its box. The first leg stops 1.4 to the left
    // at all three boxes, so it has no field here.
    float secondLegOffset;
    // The window's place when shut, fixed in world coordinates and not read from a marker in the
    // layout.
    float closedX, closedY;
    const char* windowSound;
    // Bursts are shared: Hit2 serves the duck of box 1 and the window of box 2, so a test must
    // check where a burst is as well as that it plays.
    const char* windowBurst;
    const char* duckSound;
    const char* duckBurst;
    const char* closeSound;
    const char* closeBurst;
    // The step that follows one second after the window starts to shut: the camera's move to the
    // next box, or Step20 after the last.
    const char* afterClosing;
};
const std::array<BoxCase, 3> kBoxes{{
    {"1", -4.8f, -0.3f, -5.5362f, -0.51f, "tasksound", "Hit1", "tasksound1", "Hit2", "niceworksound", "spiral1",
     "CameraMove2"},
    {"2", 0.0f, -0.31f, -1.1f, -0.5022f, "tasksound1", "Hit2", "tasksound2", "Hit3", "funtasticsound", "spiral2",
     "CameraMove3"},
    {"3", 4.8f, -0.31f, 3.321f, -0.4841f, "tasksound2", "Hit5", "tasksound", "Hit3", "awesomesound", "spiral4",
     "Step20"},
}};

class Scene5 : public SceneWalk {
protected:
    Scene5() : SceneWalk("scene5", kScene5) {}

    // Frames until the step has run, checking on every frame that at most one tap target
    // is armed and only while its hint arrow shows.
    void until(const std::string& step, double limit = 30) {
        double end = h.rt().time() + limit;
        while (at(step) < 0 && h.rt().time() < end) {
            h.frame();
            checkArming();
        }
        ASSERT_GE(at(step), 0) << step << " never ran";
    }
    void pass(double seconds) {
        double end = h.rt().time() + seconds - 1e-9;
        while (h.rt().time() < end) {
            h.frame();
            checkArming();
        }
    }
    void checkArming() {
        int armed = 0;
        for (const BoxCase& b : kBoxes) {
            for (auto [target, arrow] : {std::pair{"window" + b.n + "1", "Arrow" + b.n},
                                         std::pair{"duck" + b.n, "Arrow" + b.n + b.n}}) {
                if (!h.armed(target)) continue;
                ++armed;
                EXPECT_EQ(h.alpha(arrow), 1.f) << target << " is armed with its arrow hidden at " << h.rt().time();
            }
        }
        EXPECT_LE(armed, 1) << "at " << h.rt().time();
    }
    // Walks one box, each tap `wait` seconds after its target is armed.
    void walkBox(const BoxCase& b, double wait = 0.3) {
        until("WindowBtnTrue" + b.n);
        pass(wait);
        h.tap("window" + b.n + "1");
        until("DuckBtnTrue" + b.n);
        pass(wait);
        h.tap("duck" + b.n);
        until("WindowBack" + b.n);
    }
    float legAngle(const BoxCase& b) { return h.obj("f" + b.n).localEuler.z; }
    bool legsSwingOver(const BoxCase& b, double seconds) {
        float f = legAngle(b), ff = h.obj("ff" + b.n).localEuler.z;
        pass(seconds);
        return legAngle(b) != f && h.obj("ff" + b.n).localEuler.z != ff;
    }
    bool lastPlayed(const std::string& sound) {
        return !h.audio.played.empty() && h.audio.played.back().ends_with("/" + sound + ".mp3");
    }
    bool bursting(const std::string& name) { return h.obj(name).get<ParticleSystem>()->isPlaying(); }
    Vec3 pos(const std::string& name) { return h.obj(name).position(); }
};

TEST_F(Scene5, TheThreeBoxesRunInOrderWithTheirGapsAndCues) {
    until("CameraMove1");
    EXPECT_NEAR(at("CameraMove1"), 1.0, kFrame);
    for (const BoxCase& b : kBoxes) {
        SCOPED_TRACE("box " + b.n);
        const std::string window = "window" + b.n + "1", duck = "duck" + b.n, box = "box" + b.n;
        until("WindowBtnTrue" + b.n);
        // The camera pans for 2 s after waiting 0.7 s, and the arrow shows as it arrives.
        EXPECT_NEAR(at("WindowBtnTrue" + b.n) - at("CameraMove" + b.n), 2.7, kFrame);
        EXPECT_NEAR(pos("Main Camera").x, b.cameraX, 1e-4);
        EXPECT_NEAR(pos("Main Camera").y, 0, 1e-4);

        pass(0.4);
        h.tap(window);
        EXPECT_TRUE(lastPlayed(b.windowSound));
        EXPECT_TRUE(bursting(b.windowBurst));
        EXPECT_NEAR(pos(b.windowBurst).x, pos(window).x, 1e-4);  // a shared burst comes to the box
        EXPECT_EQ(h.alpha("Arrow" + b.n), 0.f);
        until("DuckBtnTrue" + b.n);
        EXPECT_NEAR(at("WindowMove" + b.n) - at("WindowBtn" + b.n), 1.0, kFrame);
        EXPECT_NEAR(at("DuckBtnTrue" + b.n) - at("WindowMove" + b.n), 1.0, kFrame);

        pass(0.6);
        h.tap(duck);
        EXPECT_TRUE(lastPlayed(b.duckSound));
        EXPECT_TRUE(bursting(b.duckBurst));
        EXPECT_NEAR(pos(b.duckBurst).x, pos(duck).x, 1e-4);
        EXPECT_EQ(h.alpha("Arrow" + b.n + b.n), 0.f);
        Vec3 nest = h.obj(box).localPosition;
        // The doubled number is the second leg: at box 1, DuckMove1 starts the first leg and
        // DuckMove11 the second. The steps after the duck's tap fall at 1 s, 4 s, 6 s
        // (WindowBack1) and 7 s (CameraMove2).
        until("DuckMove" + b.n + b.n);
        EXPECT_NEAR(at("DuckMove" + b.n) - at("DuckButton" + b.n), 1.0, kFrame);
        EXPECT_NEAR(at("DuckMove" + b.n + b.n) - at("DuckMove" + b.n), 3.0, kFrame);
        // The duck pauses for no time here: it has reached the end of leg one on the frame that
        // starts leg two, which at box 1 carries it from -1.4 to -0.3 beside the nest in 2 s.
        EXPECT_NEAR(pos(duck).x, nest.x - 1.4f, 1e-4);
        EXPECT_NEAR(pos(duck).y, nest.y + 0.31f, 1e-4);
        until("WindowBack" + b.n);
        EXPECT_NEAR(at("WindowBack" + b.n) - at("DuckMove" + b.n + b.n), 2.0, kFrame);
        EXPECT_NEAR(pos(duck).x, nest.x + b.secondLegOffset, 1e-4);
        EXPECT_NEAR(pos(duck).y, nest.y + 0.31f, 1e-4);
        EXPECT_TRUE(lastPlayed(b.closeSound));
        EXPECT_TRUE(bursting(b.closeBurst));

        until(b.afterClosing);
        EXPECT_NEAR(at(b.afterClosing) - at("WindowBack" + b.n), 1.0, kFrame);
        // The second between WindowBack and the following step is the closing move, so the window
        // must be fully shut by now.
        EXPECT_NEAR(pos(window).x, b.closedX, 1e-4);
        EXPECT_NEAR(pos(window).y, b.closedY, 1e-4);
    }
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene5, TapsBeforeTheArrowAndSecondTapsDoNothing) {
    // All six targets are tapped before any is armed. The zero counts in the loop below show that
    // none of these taps was remembered.
    for (const BoxCase& b : kBoxes) {
        h.tap("window" + b.n + "1");
        h.tap("duck" + b.n);
    }
    for (const BoxCase& b : kBoxes) {
        SCOPED_TRACE("box " + b.n);
        const std::string window = "window" + b.n + "1", duck = "duck" + b.n;
        until("WindowBtnTrue" + b.n);
        EXPECT_EQ(h.countOf("step scene5.WindowBtn" + b.n + " ("), 0u);
        h.tap(duck);  // the window is armed, its duck not yet
        EXPECT_EQ(h.countOf("step scene5.DuckButton" + b.n + " ("), 0u);
        h.tap(window);
        h.tap(window);
        // The first tap disarms the window at once, so the second finds no target although the
        // window has not begun to move.
        EXPECT_EQ(h.countOf("step scene5.WindowBtn" + b.n + " ("), 1u);
        until("DuckBtnTrue" + b.n);
        h.tap(window);  // open now, and no longer a target
        h.tap(duck);
        h.tap(duck);
        EXPECT_EQ(h.countOf("step scene5.WindowBtn" + b.n + " ("), 1u);
        EXPECT_EQ(h.countOf("step scene5.DuckButton" + b.n + " ("), 1u);
        until("WindowBack" + b.n);
        // The space and bracket end the step's name, so the line for DuckMove11 is not counted as
        // DuckMove1.
        EXPECT_EQ(h.countOf("step scene5.DuckMove" + b.n + " ("), 1u);
        EXPECT_EQ(h.countOf("step scene5.WindowMove" + b.n + " ("), 1u);
    }
    until("Step20");
    EXPECT_EQ(h.countOf("step scene5.Step20 ("), 1u);
}

TEST_F(Scene5, LegsSwingOnlyWhileTheDuckWalks) {
    // These three checks take 1.5 s together. The first window is armed at about 3.7 s, so no duck
    // has been asked to walk yet.
    for (const BoxCase& b : kBoxes) EXPECT_FALSE(legsSwingOver(b, 0.5)) << "box " << b.n << " at the start";
    for (const BoxCase& b : kBoxes) {
        SCOPED_TRACE("box " + b.n);
        until("WindowBtnTrue" + b.n);
        h.tap("window" + b.n + "1");
        until("DuckBtnTrue" + b.n);
        EXPECT_FALSE(legsSwingOver(b, 0.5)) << "waiting for the tap";
        h.tap("duck" + b.n);
        // The walk starts one second after the tap, so this half second lies wholly inside the
        // pause.
        EXPECT_FALSE(legsSwingOver(b, 0.5)) << "between the tap and the walk";
        until("DuckMove" + b.n);
        EXPECT_TRUE(legsSwingOver(b, 0.5)) << "first leg";
        until("DuckMove" + b.n + b.n);
        EXPECT_TRUE(legsSwingOver(b, 0.5)) << "second leg";
        until("WindowBack" + b.n);
        EXPECT_FALSE(legsSwingOver(b, 0.5)) << "in the nest";
    }
}

// The layout decides where a window opens to and where the ducks' box is; where the window
// shuts is fixed whatever the layout.
TEST_F(Scene5, WindowsOpenToTheirMarkerAndShutToTheirFixedPlace) {
    for (const BoxCase& b : kBoxes) {
        // All boxes are shifted before the first one runs. At box 1 the window starts at (-5.7862,
        // -0.41), must open to (-4.8362, 0.39) and must shut at (-5.5362, -0.51), three places far
        // enough apart to tell which one was used.
        h.obj("window" + b.n + "2").localPosition = {b.closedX + 0.7f, b.closedY + 0.9f, 0};
        h.obj("window" + b.n + "1").localPosition = {b.closedX - 0.25f, b.closedY + 0.1f, 0};
        Vec3& box = h.obj("box" + b.n).localPosition;
        box = {box.x + 0.2f, box.y - 0.1f, box.z};
    }
    for (const BoxCase& b : kBoxes) {
        SCOPED_TRACE("box " + b.n);
        const std::string window = "window" + b.n + "1";
        // With no wait, both taps come on the frame that arms their target, the earliest moment at
        // which they count.
        walkBox(b, 0);
        EXPECT_NEAR(at("WindowBack" + b.n) - at("DuckMove" + b.n + b.n), 2.0, kFrame);
        // At DuckBtnTrue the window had opened fully to the moved marker and stayed there.
        EXPECT_NEAR(pos(window).x, b.closedX + 0.7f, 1e-4);
        EXPECT_NEAR(pos(window).y, b.closedY + 0.9f, 1e-4);
        Vec3 box = h.obj("box" + b.n).localPosition;
        EXPECT_NEAR(pos("duck" + b.n).x, box.x + b.secondLegOffset, 1e-4);
        EXPECT_NEAR(pos("duck" + b.n).y, box.y + 0.31f, 1e-4);
        until(b.afterClosing);
        EXPECT_NEAR(pos(window).x, b.closedX, 1e-4);
        EXPECT_NEAR(pos(window).y, b.closedY, 1e-4);
    }
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene5, TheNextButtonLeadsToSceneSixThroughTheLoadingScreen) {
    for (const BoxCase& b : kBoxes) walkBox(b);
    until("Step20");
    EXPECT_NEAR(at("Step20") - at("WindowBack3"), 1.0, kFrame);
    EXPECT_EQ(h.countOf(" Next Buttom Comes in the Scene 5 ... "), 1u);
    EXPECT_NEAR(h.timeOf(" Next Buttom Comes in the Scene 5 ... ") - t0, at("Step20"), 1e-9);
    until("next1");
    EXPECT_NEAR(at("next1") - at("Step20"), 1.0, kFrame);
    EXPECT_TRUE(lastPlayed("nicesound"));
    EXPECT_TRUE(bursting("spiral3"));
    pass(1.1);
    nextButtonRestsAt(h, 7.f, -2.16f);
    EXPECT_TRUE(h.errors().empty());

    nextButtonLeadsTo(h, kScene6);
}

// Each duck quacks its own hello as its window opens on it.
TEST_F(Scene5, EachDuckQuacksOnceAsItsWindowOpensAndNotUnderACheer) {
    for (int b = 0; b < 3; ++b) {
        const BoxCase& box = kBoxes[b];
        SCOPED_TRACE(box.n);
        waitFor("WindowBtnTrue" + box.n);
        h.tap("window" + box.n + "1");
        expectArrivalQuack(listenUntil(h, [&] { return ran("DuckBtnTrue" + box.n); }), quacks()[b]);
        h.tap("duck" + box.n);
    }
}

}  // namespace
}  // namespace dy::test
