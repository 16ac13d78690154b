// The yard's idle life, touch feedback and reward pops: each moves only its own art object,
// keeps every picture within its rest size, and leaves the thing it decorates alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "components/effects/idle_motion.h"
#include "components/effects/reward_effects.h"
#include "components/effects/touch_feedback.h"
#include "drag_fixture.h"

namespace dy::test {
namespace {

// --- Idle motions ----------------------------------------------------------------------

struct IdleCase {
    const char* name;
    std::function<void(IdleMotion&)> set;
    std::function<float(const GameObject&)> read;
    std::vector<std::pair<double, float>> samples;  // seconds after start, value
    float tolerance;
};
void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

float angle(const GameObject& o) { return o.localEuler.z; }
float sy(const GameObject& o) { return o.localScale.y; }
float y(const GameObject& o) { return o.localPosition.y; }
float x(const GameObject& o) { return o.localPosition.x; }
float alphaOf(const GameObject& o) { return o.get<Sprite>()->color.a; }

class IdleMotions : public ::testing::TestWithParam<IdleCase> {};

// The object starts at (1, 2) with scale 0.5, so each motion is seen to act around its pose.
TEST_P(IdleMotions, MoveAroundTheRestPoseOnGameTime) {
    const IdleCase& c = GetParam();
    DragFixture f;
    GameObject* o = f.sprite("cloud", {1, 2, 0}, 3);
    o->localScale = {0.5f, 0.5f, 1};
    auto* m = o->add<IdleMotion>();
    c.set(*m);
    f.frame();
    double t0 = f.rt.time();
    for (auto [t, want] : c.samples) {
        while (f.rt.time() < t0 + t - 1e-9) f.frame();
        EXPECT_NEAR(c.read(*o), want, c.tolerance) << "at " << t << " s";
    }
}

using K = IdleMotion::Kind;
INSTANTIATE_TEST_SUITE_P(
    Kinds, IdleMotions,
    ::testing::Values(
        IdleCase{"sway", [](IdleMotion& m) { m.kind = K::sway, m.amount = 5, m.period = 2; }, angle,
                 {{0.5, 5}, {1, 0}, {1.5, -5}, {4.5, 5}}, 0.3f},
        IdleCase{"breathe sinks and comes back, never above rest",
                 [](IdleMotion& m) { m.kind = K::breathe, m.amount = 0.1f, m.period = 2; }, sy,
                 {{1, 0.45f}, {2, 0.5f}, {3, 0.45f}}, 0.002f},
        IdleCase{"bob", [](IdleMotion& m) { m.kind = K::bob, m.amount = 0.2f, m.period = 2; }, y,
                 {{0.5, 2.2f}, {1.5, 1.8f}}, 0.01f},
        IdleCase{"hop stays above the ground",
                 [](IdleMotion& m) { m.kind = K::hop, m.amount = 0.3f, m.period = 2; }, y,
                 {{1, 2.3f}, {2, 2}, {3, 2.3f}, {3.5, 2.212f}}, 0.01f},
        IdleCase{"drift right wraps after its span",
                 [](IdleMotion& m) { m.kind = K::drift, m.speed = 1, m.span = 2; }, x,
                 {{0.5, 1.5f}, {1.5, 2.5f}, {2.5, 1.5f}}, 0.02f},
        IdleCase{"drift left wraps after its span",
                 [](IdleMotion& m) { m.kind = K::drift, m.speed = -1, m.span = 2; }, x,
                 {{0.5, 0.5f}, {1.5, -0.5f}, {2.5, 0.5f}}, 0.02f},
        IdleCase{"ripple widens from a third and fades",
                 [](IdleMotion& m) { m.kind = K::ripple, m.period = 1; }, alphaOf,
                 {{0.25, 0.75f}, {0.75, 0.25f}, {1.25, 0.75f}}, 0.02f}));

TEST(IdleBlink, ShutsNowAndThenAsVisiblyAsThePictureUnderIt) {
    DragFixture f;
    GameObject* body = f.sprite("body", {0, 0, 0}, 10);
    Sprite& s = *body->get<Sprite>();
    s.size = {1.5f, 1.3f}, s.pivot = {0.37f, 0.5f};
    s.color.a = 0.6f;
    GameObject* lid = f.sprite("lid", {0.55f, 0.27f, 0}, 0, body);
    lid->add<IdleBlink>();
    int shut = 0, open = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        f.frame();
        float a = lid->get<Sprite>()->color.a;
        EXPECT_TRUE(a == 0 || a == 0.6f) << a;
        (a > 0 ? shut : open)++;
    }
    EXPECT_GT(shut, 0);
    EXPECT_GT(open, 10 * shut);  // open most of the time
    EXPECT_EQ(lid->get<Sprite>()->order, 11);

    s.flipX = true;
    s.color.a = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        f.frame();
        ASSERT_EQ(lid->get<Sprite>()->color.a, 0) << "a lid shut over a hidden picture";
    }
    // The eye mirrored inside the picture's box: as far from the right edge as it was from the left.
    EXPECT_NEAR(lid->localPosition.x, (1 - 2 * 0.37f) * 1.5f - 0.55f, 1e-5);
}

// --- Lively art --------------------------------------------------------------------------

struct Lively {
    DragFixture f;
    GameObject* thing;
    GameObject* art;
    explicit Lively(float breathe = 0) {
        thing = f.piece("thing", {3, 0, 0});
        Sprite& s = *thing->get<Sprite>();
        s.image = "sprites/common/duck_body.svg";
        s.size = {1.5f, 1.3f};
        s.pivot = {0.37f, 0.5f};
        art = f.rt.world.create("thingArt", thing);
        auto* l = art->add<LivelyArt>();
        l->breathe = breathe;
        art->add<Sound>()->clip = "sounds/quack1.mp3";
        f.frame();
    }
    const Sprite& picture() const { return *art->get<Sprite>(); }
    void expectThingUntouched() const {
        EXPECT_EQ(thing->localScale, (Vec3{1, 1, 1}));
        EXPECT_EQ(thing->localEuler.z, 0);
    }
};

TEST(LivelyArt, DrawsThePictureInItsOwnersPlaceAndFollowsWhatTheSceneDoesToIt) {
    Lively l;
    EXPECT_EQ(l.picture().image, "sprites/common/duck_body.svg");
    EXPECT_EQ(l.thing->get<Sprite>()->image, LivelyArt::kBlank);
    EXPECT_EQ(l.picture().size, (Vec2{1.5f, 1.3f}));
    EXPECT_EQ(l.picture().pivot, (Vec2{0.37f, 0.5f}));
    EXPECT_NE(l.thing->get<TouchFeedback>(), nullptr);

    Sprite& owner = *l.thing->get<Sprite>();
    owner.setAlpha(0);
    owner.order = 200;
    owner.flipX = true;
    l.f.frame();
    EXPECT_EQ(l.picture().color.a, 0);
    EXPECT_EQ(l.picture().order, 200);
    EXPECT_TRUE(l.picture().flipX);

    // A picture the scene swaps in later is taken over too.
    owner.image = "sprites/scene6/egg.svg";
    l.f.frame();
    EXPECT_EQ(l.picture().image, "sprites/scene6/egg.svg");
    EXPECT_EQ(owner.image, LivelyArt::kBlank);
}

TEST(LivelyArt, ATapSquashesSpringsAndSettlesWithAQuackAndNeverGrowsPastRest) {
    Lively l(0.04f);
    l.f.down(3, 0);
    EXPECT_TRUE(l.art->get<Sound>()->isPlaying()) << "the quack";
    l.f.up(3, 0);
    float lowest = 1, narrowest = 1;
    for (int i = 0; i < 30; ++i) {
        Vec3 s = l.art->localScale;
        ASSERT_NEAR(std::max(s.x, s.y), 1, 1e-6) << "frame " << i;
        lowest = std::min(lowest, s.y), narrowest = std::min(narrowest, s.x);
        l.expectThingUntouched();
        l.f.frame();
    }
    EXPECT_LT(lowest, 0.87f) << "squashed flat";
    EXPECT_LT(narrowest, 0.93f) << "sprang up narrow";
}

TEST(LivelyArt, LeansWhileCarriedAndWobblesOutWhenDropped) {
    Lively l;
    l.f.down(3, 0);
    // The drag moves the thing; here the test does, as a drag component would.
    for (int i = 0; i < 20; ++i) {
        l.thing->localPosition.x += 0.05f;
        l.f.frame();
    }
    EXPECT_NEAR(l.art->localEuler.z, 9, 0.2f) << "leaning while carried";
    l.f.up(l.thing->localPosition.x, 0);
    int turns = 0;
    float last = l.art->localEuler.z, peakLate = 0;
    for (int i = 0; i < 54; ++i) {
        l.f.frame();
        float a = l.art->localEuler.z;
        if ((a < 0) != (last < 0)) ++turns;
        if (i > 40) peakLate = std::max(peakLate, std::abs(a));
        last = a;
        l.expectThingUntouched();
    }
    EXPECT_GE(turns, 3) << "a wobble swings both ways";
    EXPECT_LT(peakLate, 1.5f) << "and dies away";
    l.f.frames(10);
    EXPECT_NEAR(l.art->localEuler.z, 0, 0.05f);
}

TEST(LivelyArt, ATapThatDoesNotCarryLeavesNoWobble) {
    Lively l;
    l.f.down(3, 0);
    l.f.up(3, 0);
    for (int i = 0; i < 60; ++i) {
        l.f.frame();
        ASSERT_EQ(l.art->localEuler.z, 0) << "frame " << i;
    }
}

// --- Rewards -------------------------------------------------------------------------------

TEST(RewardPop, PopsWithEachBurstUpToFullSizeAndIsGoneAfter) {
    DragFixture f;
    GameObject* sticker = f.sprite("Hit1Sticker", {0, 0, 0}, 99, &f.obj("Hit1"));
    sticker->add<RewardPop>();
    f.frames(3);
    EXPECT_EQ(alphaOf(*sticker), 0);
    for (int round = 0; round < 2; ++round) {
        f.obj("Hit1").get<ParticleSystem>()->play();
        float biggest = 0;
        for (int i = 0; i < 30; ++i) {
            f.frame();
            biggest = std::max(biggest, sticker->localScale.x);
            ASSERT_LE(sticker->localScale.x, 1.f);
        }
        EXPECT_EQ(biggest, 1.f);
        EXPECT_EQ(alphaOf(*sticker), 1);
        EXPECT_EQ(sticker->localPosition.y, RewardPop::kLift) << "above the place of success";
        f.frames(60);
        EXPECT_EQ(alphaOf(*sticker), 0) << "round " << round;
        EXPECT_EQ(sticker->localScale.x, 0);
    }
    // A burst high on the screen puts its sticker under it, where it can be seen.
    f.obj("Hit1").localPosition.y = f.rt.view().camera.y + 2.3f;
    f.obj("Hit1").get<ParticleSystem>()->play();
    f.frames(2);
    EXPECT_EQ(sticker->localPosition.y, -RewardPop::kLift);
}

TEST(ArrivalConfetti, GoesOffOnceTheButtonHasComeWhollyIntoView) {
    DragFixture f;
    Vec2 cam = f.rt.view().camera;
    GameObject* next = f.sprite("next", {cam.x, cam.y - 4, 0}, 40);
    next->get<Sprite>()->size = {0.96f, 0.96f};
    GameObject* c = f.rt.world.create("nextConfetti", next);
    c->add<ParticleSystem>()->preset = "Confetti";
    c->add<ArrivalConfetti>();
    f.frames(5);
    EXPECT_FALSE(f.bursting("nextConfetti"));
    next->localPosition.y = cam.y - 2.3f;  // its lower edge still over the border
    f.frames(2);
    EXPECT_FALSE(f.bursting("nextConfetti"));
    next->localPosition.y = cam.y - 2.2f;
    f.frame();
    EXPECT_TRUE(f.bursting("nextConfetti"));
    // It threw its confetti once; staying in view throws no more.
    f.frames(200);
    EXPECT_FALSE(f.bursting("nextConfetti"));
}

TEST(ArrivalConfetti, AButtonThatStandsInViewFromTheStartHasNotArrived) {
    DragFixture f;
    Vec2 cam = f.rt.view().camera;
    GameObject* next = f.marker("next", {cam.x + 1, cam.y, 0});
    GameObject* c = f.rt.world.create("nextConfetti", next);
    c->add<ParticleSystem>()->preset = "Confetti";
    c->add<ArrivalConfetti>();
    f.frames(30);
    EXPECT_FALSE(f.bursting("nextConfetti"));
}

}  // namespace
}  // namespace dy::test
