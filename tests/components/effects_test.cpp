// The decorative effect components: the tween family's motions, the blinking routines,
// scrolling, the background music's single instance and the crack volume.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "components/effects/blink_effects.h"
#include "components/effects/pointer_effects.h"
#include "components/effects/scene_services.h"
#include "components/effects/tween_effects.h"
#include "drag_fixture.h"

namespace dy::test {
namespace {

// --- The tween family -----------------------------------------------------------------

using Read = float (*)(const GameObject&);
float angle(const GameObject& o) { return o.localEuler.z; }
float scaleX(const GameObject& o) { return o.localScale.x; }
float posX(const GameObject& o) { return o.position().x; }
float posY(const GameObject& o) { return o.position().y; }
float posZ(const GameObject& o) { return o.position().z; }

struct Sample {
    double t;  // seconds after the motion began
    float value;
};
struct MotionCase {
    const char* effect;
    std::function<void(GameObject&)> add;
    Read read;
    std::vector<Sample> samples;
    // A frame here is 1/600 s: within one the fastest swing turns 0.25 degrees.
    float tolerance = 0.3f;
};
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.effect; }
template <class T> std::function<void(GameObject&)> with() {
    return [](GameObject& o) { o.add<T>(); };
}

class Motions : public ::testing::TestWithParam<MotionCase>, protected DragFixture {};

TEST_P(Motions, FollowTheirSwingTimesAndRests) {
    const MotionCase& c = GetParam();
    GameObject* o = sprite("thing", {2, 1, 3}, 5);
    c.add(*o);
    frame();  // the effect starts and asks for its tween
    double begin = rt.time();  // the tween's first step is the next frame
    for (const Sample& s : c.samples) {
        while (rt.time() < begin + s.t - 1e-9) rt.frame(1.0 / 600, {});
        EXPECT_NEAR(c.read(*o), s.value, c.tolerance) << c.effect << " at " << s.t << " s";
    }
}

const MotionCase kMotions[] = {
    // +5 at once, then 10 degrees each way, 0.222 s a half swing.
    {"ButtonEffect", with<ButtonEffect>(), angle, {{0, 5}, {0.1111, 0}, {0.2222, -5}, {0.4444, 5}, {0.6667, -5}}},
    {"ButtonEffect2", with<ButtonEffect2>(), angle, {{0, 5}, {0.2667, -35}, {0.5333, 5}}},
    // The same swing with a 0.12 s rest at each end.
    {"ButtonEffect3", with<ButtonEffect3>(), angle,
     {{0, 5}, {0.11, 5}, {0.12 + 0.2667, -35}, {0.12 + 0.2667 + 0.11, -35}, {0.12 * 2 + 0.5333, 5}}},
    // 720 degrees in 16 s, then again from the start.
    {"LoopRotate", with<LoopRotate>(), angle, {{4, -180}, {8, -360}, {12, -540}, {20, -180}}},
    // Steady clockwise at 20 degrees a second for 14645 degrees, then still.
    {"Rotation", with<Rotation>(), angle, {{0, 5}, {10, -195}, {700, -13995}, {740, -14640}, {800, -14640}}},
    {"ArrowEffect", with<ArrowEffect>(), scaleX, {{0, 1}, {0.1, 0.99f}, {0.2, 0.98f}, {0.4, 1}}, 0.001f},
    {"ScaleBtnEffect", with<ScaleBtnEffect>(), scaleX, {{0, 1}, {0.5, 1.1f}, {1.0, 1}}, 0.005f},
    // A bob from where it stands to 0.2 beside it on the z = 0 plane, and back.
    {"DownArrowEffect y", with<DownArrowEffect>(), posY, {{0, 1}, {0.5, 0.8f}, {1.0, 1}}, 0.005f},
    {"DownArrowEffect z", with<DownArrowEffect>(), posZ, {{0, 3}, {0.5, 0}, {1.0, 3}}, 0.005f},
    {"UpArrowEffect", with<UpArrowEffect>(), posY, {{0, 1}, {0.5, 1.2f}, {1.0, 1}}, 0.005f},
    {"LeftArrowEffect", with<LeftArrowEffect>(), posX, {{0, 2}, {0.5, 2.2f}, {1.0, 2}}, 0.005f},
    {"RightArrowEffect", with<RightArrowEffect>(), posX, {{0, 2}, {0.5, 1.8f}, {1.0, 2}}, 0.005f},
};

INSTANTIATE_TEST_SUITE_P(TweenFamily, Motions, ::testing::ValuesIn(kMotions), [](const auto& info) {
    std::string n = info.param.effect;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

// --- Routines ---------------------------------------------------------------------------

class Effects : public ::testing::Test, protected DragFixture {};

TEST_F(Effects, BlinkWaitsItsOwnRandomTimesBetweenChanges) {
    GameObject* o = sprite("star", {0, 0, 0}, 5);
    auto* blink = o->add<BlinkEffect>();
    frame();
    EXPECT_EQ(alpha("star"), 0);
    float lastAlpha = 0;
    double lastChange = rt.time();
    float waited = blink->time;
    int changes = 0;
    while (changes < 12) {
        frame();
        float a = alpha("star");
        if (a == lastAlpha) continue;
        EXPECT_EQ(a, 1 - lastAlpha);  // strictly off, on, off...
        EXPECT_GE(waited, 0.f);
        EXPECT_LE(waited, 1.f);
        // Each change comes once its wait is over, on the first frame that can run it.
        EXPECT_NEAR(rt.time() - lastChange, waited, kDt + 1e-6);
        EXPECT_GE(rt.time() - lastChange, waited - 1e-6);
        lastAlpha = a, lastChange = rt.time(), waited = blink->time;
        ++changes;
    }
}

TEST_F(Effects, ReadyFlashesEveryTwoTenths) {
    GameObject* o = sprite("ready", {0, 0, 0}, 5);
    o->get<Sprite>()->setAlpha(0);
    o->add<ReadyEffect>();
    frame();
    double t0 = rt.time();
    auto at = [&](double t) {
        while (rt.time() < t0 + t - 1e-9) frame();
        return alpha("ready");
    };
    EXPECT_EQ(at(0.15), 0);
    EXPECT_EQ(at(0.22), 1);
    EXPECT_EQ(at(0.38), 1);
    EXPECT_EQ(at(0.42), 0);
    EXPECT_EQ(at(0.62), 1);
}

TEST_F(Effects, RoutinesEndWhenTheirObjectIsDeactivated) {
    GameObject* o = sprite("star", {0, 0, 0}, 5);
    o->add<ReadyEffect>();
    frame();
    o->setActive(false);
    frames(60);
    o->setActive(true);
    float a = alpha("star");
    frames(60);
    EXPECT_EQ(alpha("star"), a);
}

// --- Scrolling ------------------------------------------------------------------------------

TEST_F(Effects, ScrollScriptSlidesAlongItsOwnAxes) {
    GameObject* plain = marker("cloud", {0, 0, 0});
    plain->add<ScrollScript>();
    GameObject* turned = marker("belt", {0, 0, 0});
    turned->localEuler.z = 90;
    auto* s = turned->add<ScrollScript>();
    s->speed = {2, 1};
    s->direction = {1, -1};
    frame();
    Vec3 p0 = plain->position(), t0 = turned->position();
    frames(60);
    EXPECT_NEAR(plain->position().x - p0.x, -3, 1e-3);  // 3 units a second to the left
    EXPECT_NEAR(plain->position().y - p0.y, 0, 1e-5);
    // Its own x is the world's y, its own y the world's -x.
    EXPECT_NEAR(turned->position().y - t0.y, 2, 1e-3);
    EXPECT_NEAR(turned->position().x - t0.x, 1, 1e-3);
}

TEST_F(Effects, BackdropScrollsItsTextureAndPutsItBackWhenHidden) {
    GameObject* collision = marker("collision", {0, 0, 0});
    collision->add<ParticleSystem>()->preset = "collision";
    GameObject* bg = sprite("road", {0, 0, 0}, -10);
    bg->get<Sprite>()->textureOffset = {0.3f, 0.1f};
    bg->add<bgScrollling>()->speed = 0.25f;
    frame();
    EXPECT_EQ(collision->get<ParticleSystem>()->order, 50);
    EXPECT_TRUE(collision->get<ParticleSystem>()->isPlaying());
    frames(300);
    float expected = static_cast<float>(std::fmod(rt.time() * 0.25, 1.0));
    EXPECT_NEAR(bg->get<Sprite>()->textureOffset.x, expected, 1e-5);
    EXPECT_EQ(bg->get<Sprite>()->textureOffset.y, 0);
    EXPECT_EQ(lines.back().text.rfind("X1 :", 0), 0u);
    bg->setActive(false);
    EXPECT_EQ(bg->get<Sprite>()->textureOffset, (Vec2{0.3f, 0.1f}));
}

// --- Background music ----------------------------------------------------------------------

TEST_F(Effects, OnlyTheFirstMusicObjectSurvives) {
    GameObject* first = rt.world.create("music");
    auto* firstCtl = first->add<BgSoundController>();
    frame();
    EXPECT_EQ(BgSoundController::instance(rt), firstCtl);
    EXPECT_TRUE(first->persistent());
    rt.world.discardScene();  // a scene load
    ASSERT_NE(rt.world.findAny("music"), nullptr);
    GameObject* second = rt.world.create("music2");
    second->add<BgSoundController>();
    frame();
    EXPECT_EQ(rt.world.findAny("music2"), nullptr);  // removed at the end of its first frame
    EXPECT_EQ(BgSoundController::instance(rt), firstCtl);
    rt.world.destroy(*first);
    frame();
    EXPECT_EQ(BgSoundController::instance(rt), nullptr);  // nothing dangles once it is gone
}

// --- Crack volume ----------------------------------------------------------------------------

struct CrackCase {
    const char* piece;
    std::vector<const char*> particles;
    std::vector<std::string> logs;  // after the two "Trigger" lines
};
void PrintTo(const CrackCase& c, std::ostream* os) { *os << c.piece; }

// An egg's crack volume with the twenty crack particle systems beside it.
class CrackFixture : protected DragFixture {
protected:
    explicit CrackFixture(int firstParticle = 1, int lastParticle = 20) {
        for (int i = firstParticle; i <= lastParticle; ++i) {
            std::string n = "crackParticle" + std::to_string(i);
            marker(n, {0, 0, 0})->add<ParticleSystem>()->preset = n;
        }
        GameObject* egg = marker("shell", {0, 0, 0});
        auto* own = egg->add<BoxCollider>();
        own->isTrigger = true, own->is2D = true;
        egg->add<CollisionScript>();
    }
};

class Cracks : public ::testing::TestWithParam<CrackCase>, protected CrackFixture {};

TEST_P(Cracks, TheEnteringPieceGoesAndItsParticlesPlay) {
    const CrackCase& c = GetParam();
    GameObject* piece = marker(c.piece, {5, 0, 0});
    piece->add<BoxCollider>()->is2D = true;
    frame();
    size_t before = lines.size();
    piece->localPosition = {0.2f, 0, 0};
    rt.frame(0.02, {});
    std::vector<std::string> logged;
    for (size_t i = before; i < lines.size(); ++i) logged.push_back(lines[i].text);
    std::vector<std::string> want = {"Trigger shell", std::string("Trigger ") + c.piece};
    want.insert(want.end(), c.logs.begin(), c.logs.end());
    EXPECT_EQ(logged, want);
    EXPECT_EQ(rt.world.findAny(c.piece), nullptr);
    int playing = 0;
    for (int i = 1; i <= 20; ++i) playing += bursting("crackParticle" + std::to_string(i));
    EXPECT_EQ(playing, static_cast<int>(c.particles.size()));
    for (const char* p : c.particles) EXPECT_TRUE(bursting(p)) << p;
}

INSTANTIATE_TEST_SUITE_P(
    CrackTable, Cracks,
    ::testing::Values(CrackCase{"crack1", {"crackParticle1", "crackParticle2"}, {"crack1*******"}},
                      CrackCase{"crack2", {"crackParticle3", "crackParticle4", "crackParticle5"}, {"crack2"}},
                      CrackCase{"crack6", {"crackParticle10", "crackParticle11", "crackParticle12"}, {}},
                      CrackCase{"crack11", {"crackParticle19", "crackParticle20"}, {}},
                      CrackCase{"pebble", {}, {}}),
    [](const auto& info) { return std::string(info.param.piece); });

class CrackInProgress : public ::testing::Test, protected CrackFixture {
protected:
    CrackInProgress() : CrackFixture(10, 12) {}
};

TEST_F(CrackInProgress, AParticleAlreadyPlayingIsLeftAlone) {
    frame();
    auto& first = *obj("crackParticle10").get<ParticleSystem>();
    first.play();
    frames(10);
    size_t alive = first.particles().size();
    GameObject* piece = marker("crack6", {0, 0, 0});
    piece->add<BoxCollider>()->is2D = true;
    rt.frame(0.02, {});
    EXPECT_GE(first.particles().size(), alive);  // not restarted from nothing
    EXPECT_TRUE(bursting("crackParticle11"));
    EXPECT_TRUE(bursting("crackParticle12"));
}

// --- Turning by the finger --------------------------------------------------------------------

TEST_F(Effects, RotateAxixKeepsTheAngleItHadToTheFinger) {
    GameObject* wheel = sprite("wheel", {0, 0, 0}, 5);  // at the centre of the view
    wheel->add<BoxCollider>()->size = {3, 3, 1};
    wheel->localEuler.z = 30;
    wheel->add<RotateAxix>();
    frame();
    down(1, 0);  // finger to the right of the centre: 0 degrees
    EXPECT_EQ(countOf("123"), 1u);
    EXPECT_NEAR(wheel->get<RotateAxix>()->baseAngle, -30, 1e-3);
    moveTo(0, 1);  // finger above: 90 degrees
    EXPECT_NEAR(wheel->localEuler.z, 120, 1e-3);
    moveTo(-1, 0);  // to the left: 180 degrees
    EXPECT_NEAR(std::remainder(wheel->localEuler.z - 210, 360.f), 0, 1e-3);
    up(-1, 0);
}

}  // namespace
}  // namespace dy::test
