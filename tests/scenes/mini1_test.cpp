// The mini game "Make the nest": nine nests dragged into three boxes, from the scene's start
// to its next button.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "components/drag/drag_members.h"
#include "game/scene_list.h"
#include "runtime/particle_system.h"
#include "support/framing.h"
#include "support/scene_moves.h"
#include "support/scene_walk.h"

namespace dy::test {
namespace {

// Tests run at sixty frames a second, so a step can be seen up to a frame away from its nominal
// time. The slack of one and a half frames is 0.025 s: a step due at 1.0 s passes anywhere from
// 0.975 to 1.025.
constexpr double kFrame = 1.0 / 60;
constexpr double kSlack = 1.5 * kFrame;

// One row per nest. The rows are grouped by box, three to a box, so row i belongs to box i / 3 + 1
// and is that box's nest number i % 3. The tests index the table by this rule, so a new or moved
// row must keep it.
struct Nest {
    const char* name;
    int box;
    // Matched as part of the path of the last sound played, in the form sounds/<name>.wav.
    const char* sound;
    const char* burst;
};
// In the order they come.
const std::array<Nest, 9> kNests{{{"nest1", 1, "coolsound", "Hit1"},
                                  {"nest2", 1, "funtasticsound", "Hit2"},
                                  {"nest3", 1, "bestsound", "Hit3"},
                                  {"nest21", 2, "didsound", "spiral1"},
                                  {"nest22", 2, "goodworksound", "spiral4"},
                                  {"nest23", 2, "niceworksound", "spiral5"},
                                  {"nest31", 3, "coolsound", "Hit1"},
                                  {"nest32", 3, "funtasticsound", "spiral5"},
                                  {"nest33", 3, "supersound", "spiral4"}}};

float cameraX(int box) { return box == 1 ? -4.8f : box == 2 ? 0.f : 4.8f; }
Vec2 slideEnd(int box) { return box == 3 ? Vec2{3.57f, -2.086f} : Vec2{-2.73f, -2.25f}; }

class Mini1 : public SceneWalk {
protected:
    Mini1() : SceneWalk("mini1", kMiniGame) {}

    // A nest that has been placed is gone from the world, so the null check makes it count as not
    // draggable instead of failing the lookup.
    bool dragOn(const std::string& name) {
        GameObject* o = h.rt().world.findAny(name);
        return o && (o->get<mini1_Drag1>() || o->get<mini1_Drag2>() || o->get<mini1_Drag3>());
    }
    Vec3 at3(const std::string& name) { return h.obj(name).position(); }
    int order(const std::string& name) { return h.obj(name).get<Sprite>()->order; }
    bool bursting(const std::string& name) { return h.obj(name).get<ParticleSystem>()->isPlaying(); }
    std::string lastSound() { return h.audio.played.empty() ? "" : h.audio.played.back(); }

    // Frames until the nth run of the step, calling `each` after every frame before it.
    void watchUntil(const std::string& step, size_t nth, const std::function<void()>& each) {
        double end = h.rt().time() + 30;
        while (at(step, nth) < 0 && h.rt().time() < end) {
            h.frame();
            if (at(step, nth) < 0) each();
        }
        ASSERT_GE(at(step, nth), 0) << step << " #" << nth << " never ran";
    }
    // Waits for the nest's turn and puts it straight onto its place.
    void place(int index) {
        const Nest& n = kNests[index];
        waitFor(numbered("addDrag", n.box), index % 3);
        grab(h, n.name);
        Vec3 to = at3(std::string(n.name) + "a");
        dragTo(h, to.x, to.y);
        letGo(h, to.x, to.y);
    }
    void placeBoxesBefore(int box) {
        for (int i = 0; i < (box - 1) * 3; ++i) place(i);
    }
};

TEST_F(Mini1, NineNestsComeOneAtATimeAndTheCameraPansAfterEachBox) {
    waitFor("CameraMove1");
    EXPECT_NEAR(at("CameraMove1"), 1.0, kSlack);
    for (int i = 0; i < 9; ++i) {
        const Nest& n = kNests[i];
        SCOPED_TRACE(n.name);
        std::string nestStep = numbered("Nest", n.box), addDrag = numbered("addDrag", n.box);
        std::string hint = numbered("Arrow", n.box), outline = std::string(n.name) + "a";
        size_t k = i % 3;

        // The slide (and, for a box's first nest, the pan before it): no hint arrow shows.
        float lastCamX = at3("Main Camera").x;
        double camFirstMoved = -1;
        int hintsShown = 0;
        watchUntil(addDrag, k, [&] {
            for (const char* a : {"Arrow1", "Arrow2", "Arrow3"}) hintsShown += h.alpha(a) != 0;
            float x = at3("Main Camera").x;
            if (x != lastCamX && camFirstMoved < 0) camFirstMoved = h.rt().time() - t0;
            lastCamX = x;
        });
        EXPECT_EQ(hintsShown, 0);
        if (k == 0) {
            std::string pan = numbered("CameraMove", n.box);
            EXPECT_NEAR(camFirstMoved - at(pan), 0.7, kSlack);
            EXPECT_NEAR(at(nestStep, 0) - at(pan), 2.7, kSlack);
            if (n.box > 1) {
                EXPECT_NEAR(at(pan) - at(numbered("Nest", n.box - 1), 3), 1.0, kSlack);
            }
        }
        EXPECT_FLOAT_EQ(at3("Main Camera").x, cameraX(n.box));
        EXPECT_NEAR(at(addDrag, k) - at(nestStep, k), 0.75, kSlack);
        Vec2 home = slideEnd(n.box);
        EXPECT_FLOAT_EQ(at3(n.name).x, home.x);
        EXPECT_FLOAT_EQ(at3(n.name).y, home.y);
        EXPECT_EQ(h.alpha(hint), 1.f);
        for (const Nest& other : kNests) EXPECT_EQ(dragOn(other.name), &other == &n) << other.name;

        // The nest snaps in while the finger is still down.
        ASSERT_FALSE(bursting(n.burst));
        grab(h, n.name);
        EXPECT_FLOAT_EQ(h.alpha(outline), 0.3f);
        EXPECT_EQ(order(n.name), 200);
        Vec3 place = at3(outline);
        dragTo(h, place.x, place.y);
        EXPECT_NEAR(at(nestStep, k + 1), h.rt().time() - t0, kFrame / 2);  // called in this frame
        EXPECT_EQ(h.rt().world.findAny(n.name), nullptr);
        EXPECT_EQ(h.alpha(outline), 1.f);
        EXPECT_EQ(h.alpha("Arrow"), 0.f);
        EXPECT_EQ(h.alpha(hint), 0.f);
        EXPECT_NE(lastSound().find(std::string("sounds/") + n.sound + ".mp3"), std::string::npos) << lastSound();
        EXPECT_TRUE(bursting(n.burst));
        Vec3 b = at3(n.burst);  // the burst bursts where the nest went in
        EXPECT_NEAR(b.x, place.x, 1e-4);
        EXPECT_NEAR(b.y, place.y, 1e-4);
        letGo(h, place.x, place.y);
        EXPECT_EQ(h.alpha(outline), 1.f);
    }

    // After the ninth nest: nothing more comes, the next button does.
    EXPECT_EQ(h.countOf("step mini1.addDrag3"), 3u);
    EXPECT_LT(at3("next").y + 0.7f, -2.7f);  // still out of view
    waitFor("next1");
    EXPECT_NEAR(at("Step20") - at("Nest3", 3), 1.0, kSlack);
    EXPECT_NEAR(at("next1") - at("Step20"), 1.0, kSlack);
    EXPECT_EQ(h.countOf(" Next Button Comes in the Mini Game 1 ... Make the Nest "), 1u);
    EXPECT_NE(lastSound().find("sounds/nicesound.mp3"), std::string::npos);
    EXPECT_TRUE(bursting("Line1"));
    h.run(1.05);
    EXPECT_FLOAT_EQ(at3("next").x, 7.388f);
    EXPECT_FLOAT_EQ(at3("next").y, -0.158f);
    for (const char* step : {"Nest1", "Nest2", "Nest3"}) EXPECT_EQ(h.countOf(std::string("step mini1.") + step + " ("), 4u);
    for (const Nest& n : kNests) EXPECT_EQ(h.alpha(std::string(n.name) + "a"), 1.f);

    nextButtonLeadsTo(h, kScene5);
}

// The banner along the top: 50 dp, which on a phone only 360 dp tall in landscape is 0.75
// of the view's 5.4 units; on bigger screens it takes less.
constexpr float kBannerBottom = 2.7f - 0.75f;

TEST_F(Mini1, TheGuideArrowPointsAtEachNestsPlaceBelowTheBanner) {
    for (int i = 0; i < 9; ++i) {
        const Nest& n = kNests[i];
        SCOPED_TRACE(n.name);
        waitFor(numbered("addDrag", n.box), i % 3);
        grab(h, n.name);
        GameObject& outline = h.obj(std::string(n.name) + "a");
        Box2 place = spriteBox(outline, *outline.get<Sprite>());
        // Held still through a whole bob, the arrow stands over the place and never reaches it.
        Box2 arrow;
        GameObject& a = h.obj("Arrow");
        for (double end = h.rt().time() + 1.1; h.rt().time() < end;) {
            ASSERT_EQ(h.alpha("Arrow"), 1.f);
            Box2 now = spriteBox(a, *a.get<Sprite>());
            arrow.add({now.minX, now.minY});
            arrow.add({now.maxX, now.maxY});
            h.frame();
        }
        EXPECT_NEAR((arrow.minX + arrow.maxX) / 2, (place.minX + place.maxX) / 2, 0.01f);
        EXPECT_GT(arrow.minY, place.maxY);
        EXPECT_LT(arrow.minY, place.maxY + 0.5f) << "the arrow is too far above the place to point at it";
        EXPECT_LE(arrow.maxY, kBannerBottom);
        float cam = cameraX(n.box);
        EXPECT_TRUE(arrow.minX >= cam - 4.8f && arrow.maxX <= cam + 4.8f);
        Vec3 to = outline.position();
        dragTo(h, to.x, to.y);
        letGo(h, to.x, to.y);
    }
}

// A drop point as an offset from the nest's place, and whether the nest should snap in there.
struct Reach {
    float dx, dy;
    bool placed;
};
// GoogleTest finds this by overload and uses it to name the parameter in its output; otherwise it
// would print the raw bytes.
void PrintTo(const Reach& r, std::ostream* os) { *os << "(" << r.dx << ", " << r.dy << ")"; }

class Mini1Reach : public Mini1, public ::testing::WithParamInterface<Reach> {};

TEST_P(Mini1Reach, ANestSnapsInOnlyStrictlyWithinReachOfItsPlace) {
    const Reach& r = GetParam();
    waitFor("addDrag1");
    grab(h, "nest1");
    Vec3 place = at3("nest1a");
    float x = place.x + r.dx, y = place.y + r.dy;
    dragTo(h, x, y);
    if (r.placed) {
        EXPECT_GE(at("Nest1", 1), 0);  // while the finger is still down
        EXPECT_EQ(h.rt().world.findAny("nest1"), nullptr);
        EXPECT_EQ(h.alpha("nest1a"), 1.f);
    } else {
        ASSERT_EQ(at3("nest1").x, x);
        ASSERT_EQ(at3("nest1").y, y);
        EXPECT_LT(at("Nest1", 1), 0);
        EXPECT_FLOAT_EQ(h.alpha("nest1a"), 0.3f);
        letGo(h, x, y);
        EXPECT_EQ(h.alpha("nest1a"), 0.f);
        EXPECT_TRUE(dragOn("nest1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, Mini1Reach,
                         ::testing::Values(Reach{0.4f, 0, false}, Reach{-0.4f, 0, false}, Reach{0, 0.4f, false},
                                           Reach{0, -0.4f, false}, Reach{0.4f, 0.39f, false},
                                           Reach{0.39f, 0.39f, true}, Reach{-0.39f, -0.39f, true},
                                           Reach{0.1f, -0.2f, true}));

class Mini1Release : public Mini1, public ::testing::WithParamInterface<int> {};

TEST_P(Mini1Release, ANestLetGoShortGoesBackToWhereItSlidIn) {
    const int box = GetParam();
    placeBoxesBefore(box);
    const Nest& n = kNests[(box - 1) * 3];
    const std::string hint = numbered("Arrow", box), outline = std::string(n.name) + "a";
    waitFor(numbered("addDrag", box));
    int homeOrder = order(n.name);
    grab(h, n.name);
    Vec2 home = slideEnd(box);
    for (int i = 1; i <= 20; ++i) dragTo(h, home.x + 0.075f * i, home.y + 0.05f * i);  // up and away
    EXPECT_EQ(order(n.name), 200);
    EXPECT_EQ(h.alpha(hint), 0.f);
    EXPECT_EQ(h.alpha("Arrow"), 1.f);
    Vec3 boxAt = h.obj(numbered("box", box)).localPosition;
    EXPECT_FLOAT_EQ(at3("Arrow").x, boxAt.x);
    EXPECT_NEAR(at3("Arrow").y, boxAt.y + 2 - 0.1f, 0.1f + 1e-4);  // bobbing down from its place
    letGo(h, home.x + 1.5f, home.y + 1);

    EXPECT_FLOAT_EQ(at3(n.name).x, home.x);
    EXPECT_FLOAT_EQ(at3(n.name).y, home.y);
    EXPECT_EQ(order(n.name), homeOrder);
    EXPECT_EQ(h.alpha(outline), 0.f);
    EXPECT_EQ(h.alpha("Arrow"), 0.f);
    EXPECT_EQ(h.alpha(hint), 1.f);
    EXPECT_LT(at(numbered("Nest", box), 1), 0);
    // It can still be taken to its place.
    grab(h, n.name);
    Vec3 place = at3(outline);
    dragTo(h, place.x, place.y);
    EXPECT_GE(at(numbered("Nest", box), 1), 0);
    EXPECT_TRUE(h.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(EachBox, Mini1Release, ::testing::Values(1, 2, 3));

TEST_F(Mini1, NothingButPlacingTheNestLeadsOn) {
    waitFor("Nest1");
    h.run(0.3);  // mid-slide the nest cannot be taken yet
    grab(h, "nest1");
    Vec3 place = at3("nest1a");
    dragTo(h, place.x, place.y);
    letGo(h, place.x, place.y);
    EXPECT_EQ(h.alpha("nest1a"), 0.f);
    waitFor("addDrag1");
    EXPECT_NEAR(at("addDrag1") - at("Nest1"), 0.75, kSlack);
    EXPECT_FLOAT_EQ(at3("nest1").y, -2.25f);
    h.tap("nest1");  // a tap is a grab and a release on the spot
    h.run(30);
    EXPECT_EQ(h.countOf("step mini1.Nest1 ("), 1u);
    EXPECT_EQ(h.countOf("step mini1.addDrag1 ("), 1u);
    EXPECT_FALSE(ran("CameraMove2"));
    EXPECT_FALSE(ran("Step20"));
    EXPECT_LT(at3("next").y + 0.7f, -2.7f);
    EXPECT_EQ(h.alpha("Arrow1"), 1.f);
    EXPECT_TRUE(h.errors().empty());
}

// What the child touches lies wholly in view while it is armed, and what waits for its turn
// lies wholly out of every view the scene uses before then.
TEST_F(Mini1, TheLayoutFramesEveryNestArrowAndTheNextButton) {
    struct Rect {
        float l, r, b, t;
    };
    // The pivot's y is counted from the top: with height 2 and pivot 0.25, the sprite reaches 0.5
    // above the point and 1.5 below it.
    auto spriteRect = [&](const std::string& name, Vec2 at, float grow = 1) {
        GameObject& o = h.obj(name);
        Sprite& s = *o.get<Sprite>();
        float w = s.size.x * o.localScale.x * grow, hgt = s.size.y * o.localScale.y * grow;
        return Rect{at.x - w * s.pivot.x, at.x + w * (1 - s.pivot.x), at.y - hgt * (1 - s.pivot.y), at.y + hgt * s.pivot.y};
    };
    auto inView = [](Rect r, float camX) { return r.l >= camX - 4.8f && r.r <= camX + 4.8f && r.b >= -2.7f && r.t <= 2.7f; };
    // Only above or below counts as hidden. The camera pans sideways, so something parked to the
    // left or right could come into view later.
    auto outOfEveryView = [](Rect r) { return r.t < -2.7f || r.b > 2.7f; };
    for (const Nest& n : kNests) {
        SCOPED_TRACE(n.name);
        GameObject& o = h.obj(n.name);
        Vec3 p = o.position();
        EXPECT_TRUE(outOfEveryView(spriteRect(n.name, {p.x, p.y})));
        EXPECT_TRUE(inView(spriteRect(n.name, slideEnd(n.box)), cameraX(n.box)));
        auto* c = o.get<BoxCollider>();
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->isTrigger);
        // The least size, after scaling, that a nest offers to a finger.
        EXPECT_GE(c->size.x * o.localScale.x, 0.8f);
        EXPECT_GE(c->size.y * o.localScale.y, 0.8f);
        Vec2 e = slideEnd(n.box);
        Rect tap{e.x - c->size.x / 2, e.x + c->size.x / 2, e.y - c->size.y / 2, e.y + c->size.y / 2};
        EXPECT_TRUE(inView(tap, cameraX(n.box)));
        EXPECT_EQ(h.alpha(std::string(n.name) + "a"), 0.f);
    }
    for (int box = 1; box <= 3; ++box) {
        SCOPED_TRACE(box);
        Vec3 b = h.obj(numbered("box", box)).localPosition;
        Vec2 guide{b.x, b.y + 2};
        // The guide arrow, down to the bottom of its bob, over this box's places.
        Rect arrow = spriteRect("Arrow", guide);
        // Lowers the bottom edge by the depth of the bob.
        arrow.b -= 0.2f;
        EXPECT_TRUE(inView(arrow, cameraX(box)));
        EXPECT_TRUE(inView(spriteRect(numbered("Arrow", box), {at3(numbered("Arrow", box)).x, at3(numbered("Arrow", box)).y}),
                           cameraX(box)));
        // Start beyond any real position, so the first of the box's places sets both ends.
        float lo = 1e9f, hi = -1e9f;
        for (const Nest& n : kNests) {
            if (n.box != box) continue;
            Vec3 s = at3(std::string(n.name) + "a");
            lo = std::min(lo, s.x), hi = std::max(hi, s.x);
            EXPECT_LT(s.y, guide.y);
            EXPECT_TRUE(inView(spriteRect(std::string(n.name) + "a", {s.x, s.y}), cameraX(box)));
        }
        EXPECT_TRUE(guide.x >= lo && guide.x <= hi);
        EXPECT_EQ(h.alpha(numbered("Arrow", box)), 0.f);
    }
    Vec3 next = at3("next");
    EXPECT_TRUE(outOfEveryView(spriteRect("next", {next.x, next.y})));
    // Tested at 1.1 times its size, from its resting place in box 3's view.
    EXPECT_TRUE(inView(spriteRect("next", {7.388f, -0.158f}, 1.1f), 4.8f));
}

}  // namespace
}  // namespace dy::test
