// Scene 6, the eggs, from its start to its next button.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "components/drag/drag_members.h"
#include "components/effects/tween_effects.h"
#include "game/scene_list.h"
#include "runtime/particle_system.h"
#include "support/scene_moves.h"
#include "support/scene_walk.h"
#include "heard.h"

namespace dy::test {
namespace {

// Plays the egg scene with simulated taps and drags and checks the time gaps, sounds, bursts and
// positions that follow. The fixture's helpers build on each other: walkDucks gets past the three
// boxes, reachEggs goes on to the first pair of eggs, and fillPair drops one pair into the basket,
// which sets off the next pan or the end. They wait for named steps, so they have to be called in
// scene order. Targets for the eggs are worked out from the camera, because the view moves on
// between pairs.
constexpr double kFrame = 1.5 / 60;
// Has to match the logged text down to the doubled spaces, since landings are counted and timed by
// looking this string up.
const std::string kCollision = " Basket  And Egg  Collision ";

// What the child taps at each box and where the duck must go; written out here on their
// own so that a slip in the controller's table shows.
struct BoxCase {
    // Goes into the names of objects and steps: "2" gives window21, duck2 and Arrow2 and, doubled,
    // Arrow22 and DuckMove22.
    std::string n;  // "1", "2", "3"
    float cameraX;
    // Both stops are measured from the box, not from one another. At box 1 the duck halts at box.x
    // + 1.4 and then at box.x + 18, so its second walk is 16.6 long.
    float firstLeg, secondLeg;  // x offsets from the box
    const char* windowSound;
    const char* windowBurst;
    const char* duckSound;
    const char* duckBurst;
    // The step that fires when the second leg is done: the pan to the next box or, after box 3,
    // the pan back to the eggs.
    const char* afterWalk;
};
const std::array<BoxCase, 3> kBoxes{{
    {"1", -4.8f, 1.4f, 18.f, "tasksound2", "Hit1", "tasksound", "Hit4", "CameraMove2"},
    {"2", 0.0f, 1.4f, 12.f, "tasksound1", "Hit4", "tasksound2", "Hit5", "CameraMove3"},
    {"3", 4.8f, 1.15f, 12.f, "tasksound", "Hit2", "tasksound1", "Hit3", "CameraMove4"},
}};

class Scene6 : public SceneWalk {
protected:
    Scene6() : SceneWalk("scene6", kScene6) {}

    Vec3 pos(const std::string& name) { return h.obj(name).position(); }
    Vec3 cam() { return pos("Main Camera"); }
    GameManager& gm() { return GameManager::Instance(h.rt()); }
    bool lastPlayed(const std::string& sound) {
        return !h.audio.played.empty() && h.audio.played.back().ends_with("/" + sound + ".mp3");
    }
    bool bursting(const std::string& name) { return h.obj(name).get<ParticleSystem>()->isPlaying(); }
    bool legsSwingOver(const std::string& n, double seconds) {
        float f = h.obj("f" + n).localEuler.z, ff = h.obj("ff" + n).localEuler.z;
        h.run(seconds);
        return h.obj("f" + n).localEuler.z != f && h.obj("ff" + n).localEuler.z != ff;
    }
    // Which play of the scene the helpers wait in: 0, or 1 once it has been loaded again.
    size_t lap = 0;
    void walkDucks() {
        for (const BoxCase& b : kBoxes) {
            waitFor("WindowBtnTrue" + b.n, lap);
            h.tap("window" + b.n + "1");
            waitFor("DuckBtnTrue" + b.n, lap);
            h.tap("duck" + b.n);
        }
        waitFor("CameraMove4", lap);
    }
    // The eggs of the first box can be dragged.
    void reachEggs() {
        walkDucks();
        waitFor("addDrag1", lap);
        h.frame();
    }
    // The finger takes the egg where it lies, carries it to `to`, stays a few physics
    // steps and lifts.
    void carry(const std::string& egg, Vec2 to) {
        Vec3 p = pos(egg);
        h.carry({p.x, p.y}, to, true);
    }
    Vec2 intoBasket() {
        Vec3 c = cam();
        return {c.x + 2, c.y - 1.9f};
    }
    // Every egg of the pair that starts at `first`, in order, each once its pair is armed.
    void fillPair(int first) {
        waitFor("addDrag" + std::to_string((first + 1) / 2), lap);
        h.frame();
        carry(numbered("egg", first), intoBasket());
        carry(numbered("egg", first + 1), intoBasket());
    }
};

TEST_F(Scene6, TheDucksLeaveBoxByBoxWithTheirGapsCuesAndLegEnds) {
    waitFor("CameraMove1");
    EXPECT_NEAR(at("CameraMove1"), 1.0, kFrame);
    for (const BoxCase& b : kBoxes) {
        SCOPED_TRACE("box " + b.n);
        const std::string window = "window" + b.n + "1", duck = "duck" + b.n;
        waitFor("WindowBtnTrue" + b.n);
        EXPECT_NEAR(at("WindowBtnTrue" + b.n) - at("CameraMove" + b.n), 2.7, kFrame);
        EXPECT_NEAR(cam().x, b.cameraX, 1e-4);
        EXPECT_NEAR(cam().y, 0, 1e-4);
        EXPECT_EQ(h.alpha("Arrow" + b.n), 1.f);

        // Puts the tap well after the arrow, so the gap of 1.0 s checked below can only fit if it
        // runs from the tap and not from WindowBtnTrue.
        h.run(0.4);
        h.tap(window);
        EXPECT_TRUE(lastPlayed(b.windowSound));
        EXPECT_TRUE(bursting(b.windowBurst));
        EXPECT_NEAR(pos(b.windowBurst).x, pos(window).x, 1e-4);  // a shared burst comes to the box
        EXPECT_EQ(h.alpha("Arrow" + b.n), 0.f);
        EXPECT_FALSE(h.armed(window));
        waitFor("DuckBtnTrue" + b.n);
        EXPECT_NEAR(at("WindowMove" + b.n) - at("WindowBtn" + b.n), 1.0, kFrame);
        EXPECT_NEAR(at("DuckBtnTrue" + b.n) - at("WindowMove" + b.n), 1.0, kFrame);
        // The second window object marks the open position; the first one has to have arrived
        // there by the time the duck can be tapped.
        Vec3 open = h.obj("window" + b.n + "2").localPosition;
        EXPECT_NEAR(pos(window).x, open.x, 1e-4);
        EXPECT_NEAR(pos(window).y, open.y, 1e-4);
        EXPECT_EQ(h.alpha("Arrow" + b.n + b.n), 1.f);
        EXPECT_FALSE(legsSwingOver(b.n, 0.3)) << "sitting, waiting for the tap";

        h.tap(duck);
        EXPECT_TRUE(lastPlayed(b.duckSound));
        EXPECT_TRUE(bursting(b.duckBurst));
        EXPECT_NEAR(pos(b.duckBurst).x, pos(duck).x, 1e-4);
        EXPECT_EQ(h.alpha("Arrow" + b.n + b.n), 0.f);
        Vec3 box = h.obj("box" + b.n).localPosition;
        // From tap to next pan takes 6 s: 1.0 until the duck sets off, 3.0 for the first leg, 2.0
        // for the second. The duck stays 1.65 below the box's position at both stops.
        waitFor("DuckMove" + b.n + b.n);
        EXPECT_NEAR(at("DuckMove" + b.n) - at("DuckButton" + b.n), 1.0, kFrame);
        EXPECT_NEAR(at("DuckMove" + b.n + b.n) - at("DuckMove" + b.n), 3.0, kFrame);
        EXPECT_NEAR(pos(duck).x, box.x + b.firstLeg, 1e-4);
        EXPECT_NEAR(pos(duck).y, box.y - 1.65f, 1e-4);
        waitFor(b.afterWalk);
        EXPECT_NEAR(at(b.afterWalk) - at("DuckMove" + b.n + b.n), 2.0, kFrame);
        EXPECT_NEAR(pos(duck).x, box.x + b.secondLeg, 1e-4);
        EXPECT_NEAR(pos(duck).y, box.y - 1.65f, 1e-4);
    }
    // Nothing shuts the windows or stops the ducks that have gone.
    h.run(1);
    for (const BoxCase& b : kBoxes) {
        SCOPED_TRACE("box " + b.n);
        Vec3 open = h.obj("window" + b.n + "2").localPosition;
        EXPECT_NEAR(pos("window" + b.n + "1").x, open.x, 1e-4);
        EXPECT_NEAR(pos("window" + b.n + "1").y, open.y, 1e-4);
        EXPECT_TRUE(legsSwingOver(b.n, 0.3)) << "gone, still walking";
    }
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene6, TapsBeforeTheArrowDoNothing) {
    for (const BoxCase& b : kBoxes) {
        h.tap("window" + b.n + "1");
        h.tap("duck" + b.n);
    }
    // Early taps must be dropped and not kept for later: WindowBtn1 still has not run when its
    // arrow comes up.
    waitFor("WindowBtnTrue1");
    EXPECT_EQ(h.countOf("step scene6.WindowBtn1 ("), 0u);
    h.tap("window11");
    h.tap("window11");
    EXPECT_EQ(h.countOf("step scene6.WindowBtn1 ("), 1u);
    h.run(0.5);  // the window is on its way up, the duck not yet a target
    // DuckBtnTrue1 comes 2 s after the window tap (1.0 + 1.0), so half a second in, this tap must
    // have no effect.
    h.tap("duck1");
    EXPECT_EQ(h.countOf("step scene6.DuckButton1 ("), 0u);
    waitFor("DuckBtnTrue1");
    h.tap("duck1");
    h.tap("duck1");
    EXPECT_EQ(h.countOf("step scene6.DuckButton1 ("), 1u);
    waitFor("CameraMove2");
    // The space and bracket end the step's name, so DuckMove11, which has also run by now, is not
    // counted as DuckMove1.
    EXPECT_EQ(h.countOf("step scene6.DuckMove1 ("), 1u);
}

TEST_F(Scene6, TheBasketSlidesInAndTravelsWithTheView) {
    walkDucks();
    EXPECT_EQ(h.countOf(" Collect Eggs  "), 1u);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(h.obj(numbered("egg", n)).get<Sprite>()->order, 18) << n;
    waitFor("BasketMove");
    EXPECT_NEAR(at("BasketMove") - at("CameraMove4"), 2.7, kFrame);
    EXPECT_NEAR(cam().x, -4.8f, 1e-4);
    waitFor("addDrag1");
    EXPECT_NEAR(at("addDrag1") - at("BasketMove"), 1.0, kFrame);
    EXPECT_NEAR(pos("basket").x, cam().x + 2, 1e-4);
    EXPECT_NEAR(pos("basket").y, cam().y - 2, 1e-4);
    h.frame();
    // Being a child of the camera is what makes the basket keep its place in the view during the
    // pans checked further down.
    EXPECT_EQ(h.obj("basket").parent(), &h.obj("Main Camera"));
    EXPECT_EQ(h.alpha("Arrow4"), 1.f);
    // Eggs 3 to 6 must have no collider, drag or wobble yet, or a child could take them before
    // their pair's turn.
    for (int n = 1; n <= 6; ++n) {
        GameObject& egg = h.obj(numbered("egg", n));
        bool pair = n <= 2;
        EXPECT_EQ(egg.get<BoxCollider>()->enabled, pair) << n;
        EXPECT_EQ(egg.get<s6_Drag1>() != nullptr, pair) << n;
        EXPECT_EQ(egg.get<ButtonEffect>() != nullptr, pair) << n;
    }

    fillPair(1);
    // Stored relative to the camera, because the pair's second egg has already set off the pan.
    float inView = pos("egg1").x - cam().x;
    float landedY = pos("egg1").y;
    for (const char* pan : {"addDrag2", "addDrag3"}) {
        SCOPED_TRACE(pan);
        waitFor(pan);
        EXPECT_NEAR(pos("basket").x - cam().x, 2, 1e-4);
        EXPECT_NEAR(pos("basket").y - cam().y, -2, 1e-4);
        // The eggs already gathered ride along inside it.
        EXPECT_NEAR(pos("egg1").x - cam().x, inView, 1e-3);
        EXPECT_NEAR(pos("egg1").y, landedY, 1e-3);
        // The second pair is needed to start the pan to addDrag3; after that pan the loop ends, so
        // there is nothing more to fill.
        if (std::string(pan) == "addDrag2") fillPair(3);
    }
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene6, AnEggLetGoOutsideTheBasketGoesHomeAndWobblesAgain) {
    reachEggs();
    Vec3 home = pos("egg2");
    // One unit right of and above the camera's centre, well clear of the basket at (2, -2) from
    // it.
    carry("egg2", {cam().x + 1, cam().y + 1});
    EXPECT_NEAR(pos("egg2").x, home.x, 1e-5);
    EXPECT_NEAR(pos("egg2").y, home.y, 1e-5);
    EXPECT_EQ(h.obj("egg2").get<Sprite>()->order, 18);
    EXPECT_EQ(h.alpha("Arrow"), 0.f);
    EXPECT_EQ(h.alpha("Arrow4"), 1.f);
    // Picking the egg up already records its number, though it never lands; the counter and the
    // collision line stay untouched.
    EXPECT_EQ(gm().EggNum, 2);
    EXPECT_EQ(gm().EggCounter, 0);
    EXPECT_EQ(h.countOf(kCollision), 0u);
    float turn = h.obj("egg2").localEuler.z;
    h.run(0.2);
    EXPECT_NE(h.obj("egg2").localEuler.z, turn) << "the wobble did not resume";
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene6, EachEggLandsInTheBasketAndEverySecondOneMovesOn) {
    reachEggs();
    struct Step {
        int egg;
        const char* pairArrow;
        bool arrowAfter;     // the pair arrow shows again after this egg
        const char* call;    // what this egg starts at once; empty: nothing
        const char* next;    // what that call leads to, 2.7 s on
    };
    // The eggs go in as 2, 1, 3, 4, 6, 5, so the higher number leads in two pairs. That shows the
    // pan depends on how many have landed and not on which egg it was.
    const Step steps[] = {{2, "Arrow4", true, "", ""},           {1, "Arrow4", false, "CameraMove5", "addDrag2"},
                          {3, "Arrow5", true, "", ""},           {4, "Arrow5", false, "CameraMove6", "addDrag3"},
                          {6, "Arrow6", true, "", ""},           {5, "Arrow6", false, "Step20", "next1"}};
    int count = 0;
    for (const Step& s : steps) {
        const std::string egg = numbered("egg", s.egg);
        SCOPED_TRACE(egg);
        // Read before the carry, since the second egg of a pair starts the camera moving as it
        // lands.
        Vec3 c = cam();
        carry(egg, intoBasket());
        ++count;
        // Stops the test on a miss, because the landing time looked up below needs this entry to
        // exist.
        ASSERT_EQ(h.countOf(kCollision), static_cast<size_t>(count));
        GameObject& e = h.obj(egg);
        EXPECT_EQ(e.parent(), &h.obj("basket"));
        // The landing x may fall anywhere in a band 0.6 wide around the basket's middle: -3.1 to
        // -2.5 with the camera at -4.8. The height is fixed.
        EXPECT_GE(pos(egg).x, c.x + 1.7f - 1e-4f);
        EXPECT_LE(pos(egg).x, c.x + 2.3f + 1e-4f);
        EXPECT_NEAR(pos(egg).y, c.y - 2.2f, 1e-4);
        EXPECT_NEAR(e.localScale.x, 1.5f, 1e-6);
        EXPECT_NEAR(e.localScale.y, 1.5f, 1e-6);
        EXPECT_EQ(e.get<Sprite>()->order, 18);
        EXPECT_EQ(e.get<s6_Drag1>(), nullptr);
        EXPECT_FALSE(e.get<BoxCollider>()->enabled);
        EXPECT_EQ(e.tag(), "Untagged");
        EXPECT_EQ(h.alpha("Arrow"), 0.f);
        EXPECT_EQ(h.alpha(s.pairArrow), s.arrowAfter ? 1.f : 0.f);
        EXPECT_TRUE(lastPlayed("tasksound2"));
        EXPECT_TRUE(bursting("Hit5"));
        // Runs 1, 2, 3, 4, 5 and then 0: the sixth egg clears the counter for the next play.
        EXPECT_EQ(gm().EggCounter, count == 6 ? 0 : count);
        // A landed egg no longer wobbles: its release never came.
        float turn = e.localEuler.z;
        h.run(0.2);
        EXPECT_EQ(e.localEuler.z, turn);
        if (*s.call) {
            // timeOf gives time on the running clock and at() gives time since t0, so t0 comes off
            // before the two are compared.
            double landedAt = h.timeOf(kCollision, count - 1) - t0;
            EXPECT_NEAR(at(s.call), landedAt, 1e-9) << "no pause before " << s.call;
            waitFor(s.next);
            // Step20 leads to the next button after 1.0 s, while both pans take 2.7 s to arm their
            // pair.
            double wait = std::string(s.call) == "Step20" ? 1.0 : 2.7;
            EXPECT_NEAR(at(s.next) - at(s.call), wait, kFrame);
            h.frame();
        }
    }
    EXPECT_EQ(h.countOf(" Next Button Comes in the scene 6 .... Eggs Lay "), 1u);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene6, TheBasketCountsAnEggOnceAndIgnoresEverythingElse) {
    reachEggs();
    carry("egg1", intoBasket());
    ASSERT_EQ(gm().EggCounter, 1);
    // The same egg back in the opening with its volume on again: not counted twice.
    GameObject& egg = h.obj("egg1");
    // Out of the basket, the egg can be placed in world coordinates below.
    egg.attach(nullptr);
    egg.get<BoxCollider>()->enabled = true;
    Vec2 in = intoBasket();
    // Above, in, above, in: the egg enters the opening twice, with 0.1 s at each point for the
    // physics to notice it.
    for (float y : {in.y + 3, in.y, in.y + 3, in.y}) {
        egg.setPosition({in.x, y, 0});
        h.run(0.1);
    }
    EXPECT_EQ(gm().EggCounter, 1);
    EXPECT_EQ(h.countOf(kCollision), 1u);

    // Something that is not an egg drops in: nothing happens.
    GameObject* stone = h.rt().world.create("stone");
    // The stone has a collider, so it can meet the basket's volume; it differs from an egg in what
    // it is, not in being unable to touch.
    stone->add<BoxCollider>()->size = {0.8f, 0.8f, 1};
    stone->localPosition = {in.x, in.y, 0};
    h.run(0.2);
    EXPECT_EQ(gm().EggCounter, 1);
    EXPECT_EQ(h.countOf(kCollision), 1u);
    EXPECT_EQ(stone->tag(), "Untagged");
    EXPECT_TRUE(stone->get<BoxCollider>()->enabled);
    EXPECT_EQ(h.alpha("Arrow4"), 1.f);
    EXPECT_FALSE(ran("CameraMove5"));
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene6, TheNextButtonLeadsToSceneSevenAndAReplayStartsAfresh) {
    reachEggs();
    for (int first : {1, 3, 5}) fillPair(first);
    EXPECT_EQ(gm().EggCounter, 0);
    waitFor("next1");
    EXPECT_TRUE(lastPlayed("wellsound"));
    EXPECT_TRUE(bursting("spiral3"));
    h.run(1.1);
    nextButtonRestsAt(h, 6.45f, -0.58f);
    EXPECT_TRUE(h.errors().empty());

    nextButtonLeadsTo(h, kScene7);

    // Played again, the first egg in the basket is the first of its pair again.
    h.load(kScene6);
    h.frame();
    lap = 1;
    reachEggs();
    carry("egg1", intoBasket());
    EXPECT_EQ(gm().EggCounter, 1);
    EXPECT_EQ(h.alpha("Arrow4"), 1.f);
    h.run(1);
    EXPECT_LT(at("CameraMove5", 1), 0) << "the pan came after one egg";
}

// Each duck quacks its own hello as its window opens on it.
TEST_F(Scene6, EachDuckQuacksOnceAsItsWindowOpensAndNotUnderACheer) {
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
