// Scene 4, feeding, from its start to its next button.
#include <gtest/gtest.h>

#include <cmath>

#include "app/all_components.h"
#include "components/drag/drag_members.h"
#include "game/scene_list.h"
#include "platform/headless/headless_platform.h"
#include "runtime/scene_data.h"
#include "support/no_scenes.h"
#include "support/scene_moves.h"
#include "support/scene_walk.h"
#include "heard.h"

namespace dy::test {
namespace {

// Plays Scene 4 in two halves: the packet is dragged to three plates, then the camera pans and
// three ducks are tapped out to eat from them. The second half cannot start before the first is
// done, so tests about the window or the ducks call fillAllPlates first. Step times are compared
// within one and a half frames at 60 frames a second, 0.025 s, and repeated steps are picked by a
// zero-based index. A last test leaves the scene aside and loads a small faulty description to
// check how the error is reported.
constexpr double kFrame = 1.5 / 60;
// Where the packet waits to be dragged, and where it must return when it is lifted away from the
// right plate.
constexpr float kHomeX = 8.58f, kHomeY = -1.6f;

class Scene4 : public SceneWalk {
protected:
    Scene4() : SceneWalk("scene4", kScene4) {}

    Vec3 pos(const std::string& name) { return h.obj(name).position(); }
    Vec3 plate(int n) { return h.obj(numbered("plate", n)).localPosition; }
    bool colliderOn(const std::string& name) { return h.obj(name).get<BoxCollider>()->enabled; }
    // True while the packet has its drag component, so also while it waits untouched at home. It
    // turns false when the packet snaps to a plate, even with the finger still down.
    bool held() { return h.obj("packet").get<s4_Drag1>() != nullptr; }

    // The finger takes the packet where it waits and carries it to `to` (the packet's
    // centre), stays there a few physics steps and lifts only when asked.
    void carryPacket(Vec2 to, bool lift) {
        // The drag has to begin on the packet itself, so its present position is read each time
        // and not assumed to be home.
        Vec3 p = pos("packet");
        h.carry({p.x, p.y}, to, lift);
    }
    // Over the plate, the packet's mouth volume overlaps the plate's collider.
    void fillPlate(int n) {
        // The packet can be dragged once addDrag1 has run for this plate, so plates must be filled
        // in the order 1, 2, 3. For plate 2 this waits for the second run, index 1.
        waitFor("addDrag1", n - 1);
        h.frame();
        Vec3 p = plate(n);
        carryPacket({p.x, p.y + 0.4f}, true);
    }
    void fillAllPlates() {
        for (int n = 1; n <= 3; ++n) fillPlate(n);
    }
    void bringOutAllDucks() {
        // Needs all three plates filled beforehand: the window is armed after the camera has
        // panned over to it, and that pan follows the third plate.
        waitFor("WindowBtnTrue", 0, 40);
        h.tap("window1");
        for (int n = 1; n <= 3; ++n) {
            waitFor("DuckBtnTrue", n - 1);
            h.tap(numbered("duck", n));
        }
        waitFor("WindowBack");
    }
};

TEST_F(Scene4, EachPlateFillsOnItsGapsAndTheCameraPansWhenThePacketHasLeft) {
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        waitFor("addDrag1", n - 1);
        h.frame();
        EXPECT_EQ(GameManager::Instance(h.rt()).PacketCounter, n);
        for (int m = 1; m <= 3; ++m) EXPECT_EQ(colliderOn(numbered("plate", m)), m == n) << m;
        EXPECT_NEAR(pos("packet").x, kHomeX, 1e-4);
        EXPECT_NEAR(pos("packet").y, kHomeY, 1e-4);
        EXPECT_EQ(h.alpha("Arrow3"), 1.f);
        ASSERT_TRUE(held());

        Vec3 p = plate(n);
        carryPacket({p.x, p.y + 0.4f}, false);
        ASSERT_GE(at("Rotate1", n - 1), 0);
        // Snapped beside the plate, let go of by the finger, both arrows gone.
        EXPECT_NEAR(h.obj("packet").localPosition.x, p.x + 0.5f, 1e-5);
        EXPECT_NEAR(h.obj("packet").localPosition.y, p.y + 0.5f, 1e-5);
        EXPECT_FALSE(colliderOn(numbered("plate", n)));
        EXPECT_FALSE(held());
        EXPECT_EQ(h.alpha("Arrow3"), 0.f);
        EXPECT_EQ(h.alpha("Arrow"), 0.f);
        h.up(0, 0);  // the finger lifts far away: the packet stays on the plate
        h.frame();
        EXPECT_NEAR(h.obj("packet").localPosition.x, p.x + 0.5f, 1e-5);

        std::string seed = numbered("seed", n);
        waitFor("SeedShow", n - 1);
        double snap = at("Rotate1", n - 1);
        EXPECT_NEAR(at("SeedMove", n - 1) - snap, 0.8, kFrame);
        EXPECT_NEAR(at("SeedShow", n - 1) - snap, 1.8, kFrame);
        EXPECT_EQ(h.alpha(seed), 1.f);
        EXPECT_NEAR(h.obj("packet").localEuler.z, 60.f, 0.5f);  // tipped over the plate
        waitFor("PacketIn", n);
        EXPECT_NEAR(at("RoatateBack", n - 1) - at("SeedShow", n - 1), 0.1, kFrame);
        EXPECT_NEAR(at("PacketBack", n - 1) - at("RoatateBack", n - 1), 0.8, kFrame);
        EXPECT_NEAR(at("PacketIn", n) - at("PacketBack", n - 1), 0.5, kFrame);
        EXPECT_NEAR(h.obj("packet").localEuler.z, 0.f, 1e-4);
    }
    EXPECT_EQ(GameManager::Instance(h.rt()).PacketCounter, 0);
    for (int m = 1; m <= 3; ++m) EXPECT_FALSE(colliderOn(numbered("plate", m)));
    waitFor("WindowBtnTrue");
    EXPECT_NEAR(at("PacketOut") - at("PacketIn", 3), 1.0, kFrame);
    EXPECT_NEAR(at("CameraMove1") - at("PacketOut"), 0.5, kFrame);
    EXPECT_NEAR(at("WindowBtnTrue") - at("CameraMove1"), 0.7 + 2.0, kFrame);
    EXPECT_NEAR(pos("packet").x, 18.58f, 1e-4);
    EXPECT_NEAR(pos("Main Camera").x, -4.8f, 1e-4);
    EXPECT_EQ(at("addDrag1", 3), -1);  // no fourth plate
}

TEST_F(Scene4, TheCameraWaitsItsDelayBeforePanning) {
    fillAllPlates();
    waitFor("CameraMove1");
    // 0.65 s is just inside the 0.7 s delay, so the camera must not have moved at all; 0.2 s later
    // it is 0.15 s into the pan and must have.
    h.run(0.65);
    EXPECT_NEAR(pos("Main Camera").x, 4.8f, 1e-5);
    h.run(0.2);
    EXPECT_LT(pos("Main Camera").x, 4.8f);
}

TEST_F(Scene4, APacketOverTheWrongPlateOrShortOfItGoesBackHome) {
    waitFor("addDrag1");
    h.frame();
    // Even with the second plate's collider on, only the plate to fill now counts.
    h.obj("plate2").get<BoxCollider>()->enabled = true;
    struct Case {
        const char* what;
        Vec2 to;
    };
    Vec3 p1 = plate(1), p2 = plate(2);
    // The first case has the right height over the wrong plate, the second the right plate from
    // too high: 0.75 above it, where 0.4 is enough to fill it.
    for (const Case& c : {Case{"over plate 2", {p2.x, p2.y + 0.4f}}, Case{"just short of plate 1", {p1.x, p1.y + 0.75f}}}) {
        SCOPED_TRACE(c.what);
        carryPacket(c.to, false);
        EXPECT_EQ(at("Rotate1"), -1);
        EXPECT_TRUE(held());
        EXPECT_NEAR(pos("packet").x, c.to.x, 1e-4);  // still in the finger
        EXPECT_EQ(h.alpha("Arrow3"), 0.f);
        // The two arrows trade places: Arrow3 shows while the packet waits at home, Arrow while it
        // is being carried. Putting the packet back must swap them again.
        EXPECT_EQ(h.alpha("Arrow"), 1.f);
        h.up(c.to.x, c.to.y);
        h.frame();
        EXPECT_NEAR(pos("packet").x, kHomeX, 1e-4);
        EXPECT_NEAR(pos("packet").y, kHomeY, 1e-4);
        EXPECT_EQ(h.alpha("Arrow3"), 1.f);
        EXPECT_EQ(h.alpha("Arrow"), 0.f);
        EXPECT_TRUE(colliderOn("plate1"));
    }
    // The right plate still takes it afterwards.
    carryPacket({p1.x, p1.y + 0.4f}, true);
    // Rotate1 has run once and not twice, so neither of the failed tries left a fill behind.
    EXPECT_GE(at("Rotate1"), 0);
    EXPECT_EQ(at("Rotate1", 1), -1);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene4, TapsBeforeTheirArrowShowsDoNothing) {
    h.tap("window1");
    h.tap("duck1");
    fillAllPlates();
    waitFor("CameraMove1");
    // After the 0.7 s delay this is 0.8 s into the 2 s pan, well before WindowBtnTrue at 2.7 s.
    h.run(1.5);  // panning: the window is in sight but not yet asked for
    h.tap("window1");
    EXPECT_EQ(at("WindowBtn1"), -1);
    waitFor("WindowBtnTrue");
    h.tap("duck1");
    EXPECT_EQ(at("DuckButton1"), -1);
    h.tap("window1");
    waitFor("DuckIn");
    h.run(0.5);  // the first duck is still walking out
    h.tap("duck1");
    h.tap("duck2");
    EXPECT_EQ(at("DuckButton1"), -1);
    waitFor("DuckBtnTrue");
    h.tap("duck2");  // waiting is duck 1, not duck 2
    EXPECT_EQ(at("DuckButton2"), -1);
    // The window was tapped three times, but just the tap made after WindowBtnTrue may have logged
    // the step.
    EXPECT_EQ(h.countOf("step scene4.WindowBtn1 ("), 1u);
}

TEST_F(Scene4, DucksComeOutOneByOneAndWalkToTheirPlates) {
    fillAllPlates();
    waitFor("WindowBtnTrue", 0, 40);
    h.tap("window1");
    EXPECT_FALSE(h.armed("window1"));
    EXPECT_EQ(h.alpha("Arrow1"), 0.f);
    waitFor("DuckIn");
    EXPECT_NEAR(at("WindowMove1") - at("WindowBtn1"), 1.0, kFrame);
    EXPECT_NEAR(at("DuckIn") - at("WindowMove1"), 1.0, kFrame);
    Vec3 open = h.obj("window2").localPosition;
    EXPECT_NEAR(pos("window1").y, open.y, 1e-4);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        std::string duck = numbered("duck", n), leg = numbered("f", n);
        Vec3 from = pos(duck);
        waitFor("DuckBtnTrue", n - 1);
        // The way out is walked at a speed of 0.9, so its time depends on the distance from the
        // duck's own starting point, read before the wait.
        EXPECT_NEAR(at("DuckBtnTrue", n - 1) - at("DuckIn", n - 1), std::hypot(-5.32 - from.x, -1.984 - from.y) / 0.9,
                    kFrame);
        EXPECT_TRUE(h.armed(duck));
        EXPECT_EQ(h.alpha("Arrow2"), 1.f);
        float z = h.obj(leg).localEuler.z;
        h.run(0.4);
        EXPECT_EQ(h.obj(leg).localEuler.z, z);  // waiting: legs still
        h.tap(duck);
        EXPECT_FALSE(h.armed(duck));
        EXPECT_EQ(h.alpha("Arrow2"), 0.f);
        waitFor("DuckIn", n);
        EXPECT_NEAR(at("DuckMove3", n - 1) - at(numbered("DuckButton", n)), 1.0, kFrame);
        // Unlike the walk out, the walk to the plate takes 3 s for every duck, however far its
        // plate is.
        EXPECT_NEAR(at("DuckIn", n) - at("DuckMove3", n - 1), 3.0, kFrame);
        Vec3 p = plate(n);
        EXPECT_NEAR(pos(duck).x, p.x - 0.85f, 1e-4);
        EXPECT_NEAR(pos(duck).y, p.y + 0.3f, 1e-4);
    }
    waitFor("WindowBack");
    EXPECT_NEAR(at("WindowBack") - at("DuckIn", 3), 0.5, kFrame);
}

TEST_F(Scene4, PeckingDucksReplaceTheWalkersAndTheSeedsAreStillGoingAtStep20) {
    // The pecking ducks cannot be found by name before the swap. After CameraMove2 it is the
    // walking ducks that cannot be found.
    for (const char* name : {"dduck1", "dduck2", "dduck3"}) EXPECT_EQ(h.rt().world.find(name), nullptr) << name;
    fillAllPlates();
    bringOutAllDucks();
    waitFor("CameraMove2");
    EXPECT_NEAR(pos("window1").x, -6.203f, 1e-4);
    EXPECT_NEAR(pos("window1").y, -0.2604f, 1e-4);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NE(h.rt().world.find(numbered("dduck", n)), nullptr);
        EXPECT_EQ(h.rt().world.find(numbered("duck", n)), nullptr);
        // The pecking duck stands where the walking one stopped.
        Vec3 p = plate(n);
        EXPECT_NEAR(pos(numbered("dw", n)).x, p.x - 0.85f, 1e-4);
        EXPECT_NEAR(pos(numbered("dw", n)).y, p.y + 0.3f, 1e-4);
    }
    waitFor("Step20");
    // The camera pans back with the same 0.7 s delay and 2 s move, and the feeding starts as it
    // arrives.
    EXPECT_NEAR(at("Feed") - at("CameraMove2"), 0.7 + 2.0, kFrame);
    EXPECT_NEAR(at("Step20") - at("Feed"), 2.0, kFrame);
    size_t feeding = 0;  // the exact line; the closing line also ends in " Feeding "
    for (const LogLine& l : h.lines) feeding += l.text == " Feeding ";
    EXPECT_EQ(feeding, 1u);
    EXPECT_NEAR(h.timeOf(" Feeding ") - t0, at("Feed"), 1e-9);
    EXPECT_NEAR(pos("Main Camera").x, 4.8f, 1e-4);
    for (int n = 1; n <= 3; ++n) {
        float s = h.obj(numbered("seed", n)).localScale.x;
        // The scale goes evenly from 1 towards 0, so 2 s after Feed it is 1 - 2 / 8 = 0.75. One
        // frame changes it by about 0.002, well within the tolerance.
        EXPECT_NEAR(s, 0.75f, 0.01f) << n;  // a quarter of the 8 s shrink
    }
    // Pecking swings down to the plate and back, the third duck a little deeper.
    float deepest[3] = {0, 0, 0}, highest[3] = {-360, -360, -360};
    // 90 frames are 1.5 s, enough for the lowest and the highest point to turn up wherever in the
    // swing the count begins.
    for (int f = 0; f < 90; ++f) {
        h.frame();
        for (int n = 0; n < 3; ++n) {
            float z = h.obj("dduck" + std::to_string(n + 1)).localEuler.z;
            deepest[n] = std::min(deepest[n], z), highest[n] = std::max(highest[n], z);
        }
    }
    EXPECT_NEAR(deepest[0], -70.f, 1.5f);
    EXPECT_NEAR(deepest[1], -70.f, 1.5f);
    EXPECT_NEAR(deepest[2], -75.f, 1.5f);
    for (float z : highest) EXPECT_NEAR(z, 0.f, 1.5f);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene4, TheNextButtonLeadsToTheMiniGameThroughTheLoadingScreen) {
    fillAllPlates();
    bringOutAllDucks();
    waitFor("next1", 0, 20);
    EXPECT_NEAR(at("next1") - at("Step20"), 1.0, kFrame);
    EXPECT_EQ(h.countOf(" Next Button Comes in the Scene 4 ... Feeding "), 1u);
    h.run(1.2);
    nextButtonRestsAt(h, 8.5f, -1.35f);
    nextButtonLeadsTo(h, kMiniGame);
}

// The controller is handed its ducks by the scene data; forgetting one is a data mistake.
TEST(Scene4Data, AMissingDuckReferenceIsReportedWhenTheSceneLoads) {
    NullServices svc;
    ComponentRegistry reg;
    NoScenes scenes;
    // The component types must be registered before the load, since the loader looks up the type
    // named in the data there.
    registerGameComponents(reg);
    Runtime rt(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1);
    // Five of the six ducks are given, all pointing at the same plain object, so the absent dw2 is
    // the one thing left to complain about.
    auto doc = json::parse(R"({"objects":[{"name":"scene4","components":[{"type":"scene4",
        "duk1":"a","duk2":"a","duk3":"a","dw1":"a","dw3":"a"}]},{"name":"a"}]})");
    try {
        SceneLoader(rt.world, reg, DUCKYARD_DATA_DIR).loadJson(doc, "scene4.json");
        // Reached only if the load returns normally. An exception of another type is not caught
        // here and fails the test as well.
        FAIL() << "loaded without its second pecking duck";
    } catch (const SceneDataError& e) {
        // The message must name the missing field, so that whoever edits the scene data can find
        // it.
        EXPECT_NE(std::string(e.what()).find("dw2: missing"), std::string::npos) << e.what();
    }
}

// Each duck quacks its own hello as it comes out of the house and stops to be tapped.
TEST_F(Scene4, EachDuckQuacksOnceAsItComesOutAndNotUnderACheer) {
    fillAllPlates();
    waitFor("WindowBtnTrue", 0, 40);
    h.tap("window1");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        expectArrivalQuack(listenUntil(h, [&] { return at("DuckBtnTrue", n - 1) >= 0; }), quacks()[n - 1]);
        h.tap(numbered("duck", n));
    }
}

}  // namespace
}  // namespace dy::test
