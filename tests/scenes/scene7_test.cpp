// Scene 7, damage separation, from its start to its next button.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "components/drag/drag_members.h"
#include "game/scene_list.h"
#include "runtime/particle_system.h"
#include "runtime/sound.h"
#include "support/scene_moves.h"
#include "support/scene_walk.h"

namespace dy::test {
namespace {

constexpr double kFrame = 1.5 / 60;
constexpr float kSpeed = 2, kEndX = 16.96f, kStartX = -8.5f, kLoop = kEndX - kStartX;
const std::array<const char*, 3> kCarriers{"bar", "bar2", "bar3"};
const std::array<const char*, 5> kBursts{"Hit1", "Hit2", "Hit3", "Hit4", "Hit5"};

// The cheer for each egg in the bucket, written out here on its own so that a slip in the
// trigger's table shows.
struct Cheer {
    const char* sound;
    const char* burst;
};
const std::array<Cheer, 7> kCheers{{{"coolsound", "Hit4"},
                                    {"bestsound", "Hit3"},
                                    {"supersound", "Hit1"},
                                    {"funtasticsound", "Hit2"},
                                    {"awesomesound", "Hit3"},
                                    {"coolsound", "Hit5"},
                                    {"goodworksound", "Hit4"}}};

class Scene7 : public SceneWalk {
protected:
    Scene7() : SceneWalk("scene7", kScene7) {}

    Vec3 pos(const std::string& name) { return h.obj(name).position(); }
    Vec3 bucket() { return h.obj("balti").localPosition; }
    std::string egg(int n) { return numbered("egg", n); }
    bool draggable(int n) { return h.obj(egg(n)).get<s7_Drag1>() != nullptr; }
    bool colliderOn(int n) { return h.obj(egg(n)).get<BoxCollider>()->enabled; }
    int order(int n) { return h.obj(egg(n)).get<Sprite>()->order; }

    void startSorting() {
        waitFor("move3");
        h.frame();
    }
    // Frames until the egg rides in the middle of the view, where a child would take it.
    void waitInView(int n) {
        for (int i = 0; i < 60 * 15; ++i) {
            float x = pos(egg(n)).x;
            if (x > -3.5f && x < 2.5f) return;
            h.frame();
        }
        FAIL() << egg(n) << " never came by";
    }
    // The finger goes down on the egg and carries it to `to` over half a second, then rests
    // there a few physics steps; it lifts only when asked.
    void carry(int n, Vec2 to, bool lift) {
        Vec3 p = pos(egg(n));
        h.carry({p.x, p.y}, to, lift);
    }
    void release(Vec2 at) {
        h.up(at.x, at.y);
        h.frame();
    }
    Vec2 overBucket() { return {bucket().x, bucket().y + 0.2f}; }
    // The bursts that are going now.
    std::vector<std::string> bursting() {
        std::vector<std::string> out;
        for (const char* b : kBursts)
            if (h.obj(b).get<ParticleSystem>()->isPlaying()) out.push_back(b);
        return out;
    }
    // Takes egg n into the bucket and lets the cheer play out; returns the sounds played
    // from the moment the egg reached the bucket and the bursts that went off with them.
    std::pair<std::vector<std::string>, std::vector<std::string>> sortOut(int n) {
        waitInView(n);
        carry(n, {pos(egg(n)).x, pos(egg(n)).y}, false);  // grabbed: the click sounds
        size_t before = h.audio.played.size();
        size_t collisions = h.countOf(" Damage  And Balti  Collision  ");
        Vec2 to = overBucket();
        for (int i = 0; i < 40 && h.countOf(" Damage  And Balti  Collision  ") == collisions; ++i) {
            Vec3 p = pos(egg(n));
            h.move(p.x + (to.x - p.x) * 0.2f, p.y + (to.y - p.y) * 0.2f);
            h.frame();
        }
        std::vector<std::string> sounds(h.audio.played.begin() + static_cast<long>(before), h.audio.played.end());
        std::vector<std::string> bursts = bursting();
        release(to);
        h.run(1.6);  // the egg settles and the burst fades
        return {sounds, bursts};
    }
};

TEST_F(Scene7, TheTitleComesAndGoesThenTheBeltStartsAndTheEggsCanBeTaken) {
    EXPECT_EQ(h.obj("text").localScale.x, 0.f);
    EXPECT_FALSE(h.obj("belt").get<SpriteAnimator>()->isPlaying());
    for (int n = 1; n <= 15; ++n) EXPECT_FALSE(colliderOn(n)) << n;
    waitFor("TextShow");
    EXPECT_NEAR(at("TextShow"), 0.5, kFrame);
    h.run(0.55);
    EXPECT_NEAR(h.obj("text").localScale.x, 1.f, 1e-4);
    EXPECT_NEAR(h.obj("text").localScale.y, 1.f, 1e-4);
    // Nothing rides yet while the title shows.
    Vec3 bar = pos("bar");
    h.run(2);
    EXPECT_EQ(pos("bar").x, bar.x);
    startSorting();
    EXPECT_NEAR(at("TextDisp"), 4.0, kFrame);
    EXPECT_NEAR(at("AddDrag"), 4.5, kFrame);
    for (const char* step : {"move1", "move2", "move3"}) EXPECT_NEAR(at(step), 4.6, kFrame) << step;
    EXPECT_NEAR(h.obj("text").localScale.x, 0.f, 1e-4);
    EXPECT_TRUE(h.obj("belt").get<SpriteAnimator>()->isPlaying());
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(colliderOn(n));
        EXPECT_TRUE(draggable(n));
        EXPECT_EQ(h.obj(egg(n)).tag(), n % 2 == 0 ? "damage" : "Untagged");
    }
    // The belt's picture changes as it runs.
    std::string frame = h.obj("belt").get<Sprite>()->image;
    h.run(0.2);
    EXPECT_NE(h.obj("belt").get<Sprite>()->image, frame);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene7, EachCarrierGlidesToTheEndOfTheBeltJumpsBackAndGlidesAgain) {
    std::array<float, 3> x0{};
    for (size_t c = 0; c < kCarriers.size(); ++c) x0[c] = pos(kCarriers[c]).x;
    startSorting();
    h.run(1);
    for (size_t c = 0; c < kCarriers.size(); ++c) {
        float x = x0[c] + kSpeed * 1;  // bar3 starts close to the end and may have wrapped already
        if (x > kEndX) x -= kLoop;
        EXPECT_NEAR(pos(kCarriers[c]).x, x, 2 * kSpeed * kFrame) << c;
    }
    // Just after each jump a carrier is back at the start of the belt, gliding.
    std::array<size_t, 3> wraps{};
    for (double end = h.rt().time() + 40; h.rt().time() < end;) {
        h.frame();
        for (size_t c = 0; c < kCarriers.size(); ++c) {
            size_t n = h.countOf("step scene7." + std::string(kCarriers[c]) + " (");
            if (n == wraps[c]) continue;
            wraps[c] = n;
            EXPECT_NEAR(pos(kCarriers[c]).x, kStartX, 2 * kSpeed * kFrame) << kCarriers[c] << " jump " << n;
            EXPECT_NEAR(pos(kCarriers[c]).y, 0.f, 1e-5);
        }
    }
    for (size_t c = 0; c < kCarriers.size(); ++c) {
        SCOPED_TRACE(kCarriers[c]);
        std::string wrap = kCarriers[c];
        ASSERT_GE(wraps[c], 2u);
        double first = at(wrap, 0), second = at(wrap, 1);
        EXPECT_NEAR(first - at("move1"), (kEndX - x0[c]) / kSpeed, kFrame);
        EXPECT_NEAR(second - first, kLoop / kSpeed, kFrame);
    }
    // The three stay evenly spread along the loop.
    for (size_t c = 1; c < kCarriers.size(); ++c) {
        float gap = std::fmod(pos(kCarriers[c]).x - pos(kCarriers[0]).x + 2 * kLoop, kLoop);
        EXPECT_NEAR(gap, std::fmod(x0[c] - x0[0] + 2 * kLoop, kLoop), 0.15) << c;
    }
    EXPECT_TRUE(h.errors().empty());
}

// An egg that the bucket does not take goes back into its cup on its carrier, wherever the
// carrier has travelled meanwhile.
struct LetGo {
    const char* what;
    int egg;
    bool overBucket;
};
void PrintTo(const LetGo& c, std::ostream* os) { *os << c.what; }

class Scene7LetGo : public Scene7, public ::testing::WithParamInterface<LetGo> {};

TEST_P(Scene7LetGo, TheEggGoesBackToItsCarrier) {
    const LetGo& c = GetParam();
    startSorting();
    waitInView(c.egg);
    GameManager::Instance(h.rt()).DragNum = 99;
    Vec3 local = h.obj(egg(c.egg)).localPosition;
    std::string carrier = h.obj(egg(c.egg)).parent()->name();
    Vec2 to = c.overBucket ? overBucket() : Vec2{-3.5f, -1.8f};
    carry(c.egg, to, false);
    h.run(1);  // the carriers keep going; the held egg stays in the finger
    // It still hangs from its carrier, which moves on after the finger has placed it in a
    // frame: never more than one frame's travel off.
    EXPECT_NEAR(pos(egg(c.egg)).x, to.x, kSpeed / 60 + 1e-4);
    EXPECT_NEAR(pos(egg(c.egg)).y, to.y, 1e-4);
    EXPECT_EQ(order(c.egg), 200);
    EXPECT_EQ(h.alpha("Arrow"), 1.f);
    EXPECT_NEAR(pos("Arrow").x, bucket().x, 1e-4);
    release(to);
    EXPECT_EQ(h.countOf(" Damage  And Balti  Collision  "), 0u);
    ASSERT_NE(h.obj(egg(c.egg)).parent(), nullptr);
    EXPECT_EQ(h.obj(egg(c.egg)).parent()->name(), carrier);
    EXPECT_EQ(h.obj(egg(c.egg)).localPosition, local);
    EXPECT_NEAR(pos(egg(c.egg)).x, pos(carrier).x + local.x, 1e-4);
    EXPECT_EQ(order(c.egg), 10);
    EXPECT_EQ(h.alpha("Arrow"), 0.f);
    EXPECT_TRUE(draggable(c.egg));
    // A good egg leaves the number of the last damaged egg alone.
    EXPECT_EQ(GameManager::Instance(h.rt()).DragNum, c.egg % 2 == 0 ? c.egg : 99);
    EXPECT_EQ(GameManager::Instance(h.rt()).LeftCount, 0);
    EXPECT_TRUE(h.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Eggs, Scene7LetGo,
                         ::testing::Values(LetGo{"good_egg_over_the_bucket", 3, true},
                                           LetGo{"good_egg_elsewhere", 5, false},
                                           LetGo{"damaged_egg_short_of_the_bucket", 4, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Scene7, ADamagedEggIsTakenWhileTheFingerIsStillDownAndDropsIntoTheBucket) {
    startSorting();
    waitInView(2);
    Vec2 to = overBucket();
    carry(2, to, false);
    ASSERT_EQ(h.countOf(" Damage  And Balti  Collision  "), 1u);
    double taken = h.timeOf(" Damage  And Balti  Collision  ");
    GameObject& e = h.obj("egg2");
    EXPECT_EQ(GameManager::Instance(h.rt()).DragNum, 2);
    EXPECT_EQ(e.parent(), nullptr);
    EXPECT_EQ(e.tag(), "Untagged");
    EXPECT_FALSE(colliderOn(2));
    EXPECT_FALSE(draggable(2));
    EXPECT_EQ(order(2), 100);
    EXPECT_EQ(h.alpha("Arrow"), 0.f);
    EXPECT_EQ(GameManager::Instance(h.rt()).LeftCount, 1);
    // It hangs over the bucket; the finger, still down and moving, no longer has it.
    h.runUntil(taken + 0.25);
    EXPECT_NEAR(pos("egg2").x, bucket().x, 1e-4);
    EXPECT_NEAR(pos("egg2").y, bucket().y + 1.5f, 1e-4);
    h.move(-2, 1);
    h.frame();
    EXPECT_NEAR(pos("egg2").x, bucket().x, 0.2);
    h.runUntil(taken + 0.3 + 0.7 + kFrame);
    release({-2, 1});
    Vec3 in = pos("egg2");
    EXPECT_GE(in.x, 2.65f);
    EXPECT_LE(in.x, 4.25f);
    EXPECT_NEAR(in.y, bucket().y - 0.15f, 1e-4);
    h.run(1);
    EXPECT_EQ(pos("egg2"), in);  // the release did not send it back
    EXPECT_EQ(h.countOf(" Up Pos "), 0u);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene7, EachDamagedEggCheersOnceByItsCountAndTheSeventhStopsTheBelt) {
    startSorting();
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        auto [sounds, bursts] = sortOut(2 * k);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_NE(sounds[0].find(std::string("/") + kCheers[k - 1].sound + ".mp3"), std::string::npos) << sounds[0];
        EXPECT_EQ(bursts, std::vector<std::string>{kCheers[k - 1].burst});
        if (k < 7) {
            EXPECT_EQ(GameManager::Instance(h.rt()).LeftCount, k);
        }
        EXPECT_EQ(ran("Step20"), k == 7);  // only the seventh ends the sorting
    }
    ASSERT_TRUE(ran("Step20"));
    EXPECT_EQ(h.countOf(" Damage  And Balti  Collision  "), 7u);
    EXPECT_EQ(GameManager::Instance(h.rt()).LeftCount, 0);
    EXPECT_FALSE(h.obj("belt").get<SpriteAnimator>()->isPlaying());
    std::array<float, 3> stopped{};
    for (size_t c = 0; c < kCarriers.size(); ++c) stopped[c] = pos(kCarriers[c]).x;
    for (int n = 1; n <= 15; ++n) EXPECT_FALSE(draggable(n)) << n;
    // A good egg can no longer be picked up.
    size_t downs = h.countOf(" Down Pos ");
    h.tap("egg1");
    EXPECT_EQ(h.countOf(" Down Pos "), downs);
    waitFor("next1");
    EXPECT_NEAR(at("next1") - at("Step20"), 1.0, kFrame);
    h.run(1.2);
    nextButtonRestsAt(h, 3.45f, 0.678f);
    EXPECT_TRUE(h.obj("Line5").get<ParticleSystem>()->isPlaying());
    for (size_t c = 0; c < kCarriers.size(); ++c) EXPECT_EQ(pos(kCarriers[c]).x, stopped[c]) << c;
    EXPECT_TRUE(h.errors().empty());

    nextButtonLeadsTo(h, kScene8);
}

TEST_F(Scene7, AReplayStartsTheCountAfresh) {
    GameManager::Instance(h.rt()).LeftCount = 5;  // left over from an earlier run
    h.load(kScene7);
    h.frame();
    EXPECT_EQ(GameManager::Instance(h.rt()).LeftCount, 0);
    waitFor("move3");
    h.frame();
    auto [sounds, bursts] = sortOut(2);
    EXPECT_EQ(GameManager::Instance(h.rt()).LeftCount, 1);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(sounds[0].find("/coolsound.mp3"), std::string::npos);
}

}  // namespace
}  // namespace dy::test
