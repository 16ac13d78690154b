// Trigger volumes: enter, stay on every 50 Hz physics step and exit, and which volumes
// meet at all.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <tuple>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"
#include "runtime/sprite.h"
#include "support/no_scenes.h"

namespace dy {
namespace {

// Counts what a trigger handler of the game would hear.
class Contacts : public Component {
    DY_COMPONENT(Contacts)
public:
    void onTriggerEnter(BoxCollider& o) override { ++enter, hear(o); }
    void onTriggerStay(BoxCollider& o) override { ++stay, hear(o); }
    void onTriggerExit(BoxCollider& o) override { ++exit, hear(o); }
    void onTriggerEnter2D(BoxCollider& o) override {
        ++enter2D, hear(o);
        if (destroyOtherOnEnter) o.gameObject().world().destroy(o.gameObject());
    }
    int enter = 0, stay = 0, exit = 0, enter2D = 0;
    std::vector<std::string> others;
    bool destroyOtherOnEnter = false;

private:
    void hear(BoxCollider& o) {
        if (others.empty() || others.back() != o.gameObject().name()) others.push_back(o.gameObject().name());
    }
};

class TriggerVolumes : public ::testing::Test {
protected:
    TriggerVolumes() : rt(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1) {
        bucket = volume("bucket", {0, 0, 0}, true, false);
        egg = volume("egg", {5, 0, 0}, false, false);
        inBucket = bucket->add<Contacts>();
        onEgg = egg->add<Contacts>();
    }
    GameObject* volume(const std::string& name, Vec3 at, bool trigger, bool flat) {
        GameObject* o = rt.world.create(name);
        o->localPosition = at;
        auto* c = o->add<BoxCollider>();
        c->isTrigger = trigger;
        c->is2D = flat;
        return o;
    }
    void runFor(double seconds, double dt) {
        double end = rt.time() + seconds - 1e-9;
        while (rt.time() < end) rt.frame(dt, {});
    }

    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    Runtime rt;
    GameObject *bucket = nullptr, *egg = nullptr;
    Contacts *inBucket = nullptr, *onEgg = nullptr;
};

class TriggerRates : public TriggerVolumes, public ::testing::WithParamInterface<double> {};

TEST_P(TriggerRates, OneSecondOfContactIsOneEnterAStayPerPhysicsStepAndOneExit) {
    double dt = 1.0 / GetParam();
    runFor(0.3, dt);
    egg->localPosition = {0.5f, 0.2f, 0};
    runFor(1.0, dt);
    for (Contacts* c : {inBucket, onEgg}) {
        EXPECT_EQ(c->enter, 1);
        // 50 physics steps in the second; the first of them is the enter.
        EXPECT_GE(c->stay, 49);
        EXPECT_LE(c->stay, 50);
        EXPECT_EQ(c->exit, 0);
    }
    egg->localPosition = {5, 0, 0};
    runFor(1.0, dt);
    for (Contacts* c : {inBucket, onEgg}) {
        EXPECT_EQ(c->exit, 1);
        EXPECT_EQ(c->enter, 1);
        EXPECT_LE(c->stay, 50);
        EXPECT_EQ(c->enter2D, 0);
    }
    EXPECT_EQ(inBucket->others, std::vector<std::string>{"egg"});
    EXPECT_EQ(onEgg->others, std::vector<std::string>{"bucket"});
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, TriggerRates, ::testing::Values(30.0, 50.0, 60.0, 144.0));

struct PairCase {
    const char* name;
    bool aTrigger, aFlat, bTrigger, bFlat;
    float bZ;
    void (*change)(GameObject& b);
    bool meet3D;  // enter, stays and exit
    bool meet2D;  // one 2D enter and nothing else
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class TriggerPairs : public TriggerVolumes, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairs, VolumesMeetOnlyTheirOwnKind) {
    const PairCase& c = GetParam();
    auto* a = bucket->get<BoxCollider>();
    auto* b = egg->get<BoxCollider>();
    a->isTrigger = c.aTrigger, a->is2D = c.aFlat;
    b->isTrigger = c.bTrigger, b->is2D = c.bFlat;
    if (c.change) c.change(*egg);
    rt.frame(1.0 / 60, {});
    egg->localPosition = {0.3f, 0, c.bZ};
    runFor(0.5, 1.0 / 60);
    egg->localPosition = {5, 0, c.bZ};
    runFor(0.5, 1.0 / 60);
    for (Contacts* k : {inBucket, onEgg}) {
        SCOPED_TRACE(k == inBucket ? "bucket" : "egg");
        EXPECT_EQ(k->enter, c.meet3D ? 1 : 0);
        EXPECT_EQ(k->stay > 0, c.meet3D);
        EXPECT_EQ(k->exit, c.meet3D ? 1 : 0);
        EXPECT_EQ(k->enter2D, c.meet2D ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairs,
    ::testing::Values(PairCase{"TriggerMeetsSolid", true, false, false, false, 0, nullptr, true, false},
                      PairCase{"TwoTriggers", true, false, true, false, 0, nullptr, true, false},
                      PairCase{"TwoSolids", false, false, false, false, 0, nullptr, false, false},
                      PairCase{"TwoFlatVolumes", true, true, true, true, 0, nullptr, false, true},
                      PairCase{"FlatTriggerMeetsFlatSolid", true, true, false, true, 0, nullptr, false, true},
                      PairCase{"FlatMeetsDeep", true, true, true, false, 0, nullptr, false, false},
                      PairCase{"DeepMeetsFlat", true, false, false, true, 0, nullptr, false, false},
                      PairCase{"DeepApartInDepth", true, false, false, false, 5, nullptr, false, false},
                      PairCase{"FlatIgnoresDepth", true, true, false, true, 5, nullptr, false, true},
                      PairCase{"DisabledCollider", true, false, false, false, 0,
                               [](GameObject& b) { b.get<BoxCollider>()->enabled = false; }, false, false},
                      PairCase{"InactiveObject", true, false, false, false, 0, [](GameObject& b) { b.setActive(false); },
                               false, false}),
    [](const ::testing::TestParamInfo<PairCase>& i) { return std::string(i.param.name); });

TEST_F(TriggerVolumes, VolumeDestroyedByTheEnterHandlerEndsTheContactQuietly) {
    bucket->get<BoxCollider>()->is2D = true;
    egg->get<BoxCollider>()->is2D = true;
    inBucket->destroyOtherOnEnter = true;
    egg->localPosition = {0, 0, 0};
    runFor(1.0, 1.0 / 60);
    EXPECT_EQ(inBucket->enter2D, 1);
    EXPECT_EQ(inBucket->exit, 0);
    EXPECT_EQ(rt.world.findAny("egg"), nullptr);
}

TEST_F(TriggerVolumes, ColliderOnAChildTravelsWithItsCarrier) {
    GameObject* carrier = rt.world.create("carrier");
    carrier->localPosition = {-5, 0, 0};
    egg->localPosition = {-4, 0, 0};
    egg->attach(carrier);
    runFor(0.2, 1.0 / 60);
    EXPECT_EQ(inBucket->enter, 0);
    carrier->localPosition = {-1, 0, 0};  // the egg is now at the bucket
    runFor(0.2, 1.0 / 60);
    EXPECT_EQ(inBucket->enter, 1);
    EXPECT_EQ(onEgg->enter, 1);
}

// Every hook of a crowd of volumes, in the one order they were heard.
class Journaled : public Component {
    DY_COMPONENT(Journaled)
public:
    using Entry = std::tuple<char, std::string, std::string>;
    void onTriggerEnter(BoxCollider& o) override { note('e', o); }
    void onTriggerStay(BoxCollider& o) override { note('s', o); }
    void onTriggerExit(BoxCollider& o) override { note('x', o); }
    std::vector<Entry>* journal = nullptr;

private:
    void note(char k, BoxCollider& o) { journal->emplace_back(k, gameObject().name(), o.gameObject().name()); }
};

// A crowd of boxes wandering over a strip, with boxes that share a left edge, boxes that
// only touch (touching is not contact), zero-width boxes and boxes on one spot. Each
// step must hear exactly the pairs that overlap, earlier-created volume first, in the
// order of creation, and exits in the order the pairs began life.
TEST_F(TriggerVolumes, ACrowdHearsEveryOverlappingPairInCreationOrder) {
    bucket->localPosition = {0, 100, 0};
    egg->localPosition = {0, -100, 0};
    std::vector<Journaled::Entry> journal;
    struct Body {
        GameObject* o;
        Vec2 half;
    };
    std::vector<Body> crowd;
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int i = 0; i < 60; ++i) {
        GameObject* o = volume(std::string("v").append(std::to_string(i)), {0, 0, 0}, i % 3 != 0, false);
        auto* c = o->get<BoxCollider>();
        // Quarter units keep every sum exact, so the expectation below needs no tolerance.
        c->size = {i % 11 == 0 ? 0.f : 0.25f * static_cast<float>(1 + pick(6)), 0.25f * static_cast<float>(1 + pick(6)), 1};
        o->add<Journaled>()->journal = &journal;
        crowd.push_back({o, {c->size.x / 2, c->size.y / 2}});
    }
    std::vector<std::pair<int, int>> before;
    for (int step = 0; step < 40; ++step) {
        for (Body& b : crowd) b.o->localPosition = {0.25f * static_cast<float>(pick(24)), 0.25f * static_cast<float>(pick(8)), 0};
        std::vector<Journaled::Entry> want;
        std::vector<std::pair<int, int>> touching;
        for (size_t i = 0; i < crowd.size(); ++i)
            for (size_t j = i + 1; j < crowd.size(); ++j) {
                const Body &a = crowd[i], &b = crowd[j];
                if (!a.o->get<BoxCollider>()->isTrigger && !b.o->get<BoxCollider>()->isTrigger) continue;
                Vec3 pa = a.o->localPosition, pb = b.o->localPosition;
                if (std::abs(pa.x - pb.x) >= a.half.x + b.half.x || std::abs(pa.y - pb.y) >= a.half.y + b.half.y) continue;
                std::pair<int, int> key{static_cast<int>(i), static_cast<int>(j)};
                touching.push_back(key);
                char k = std::binary_search(before.begin(), before.end(), key) ? 's' : 'e';
                want.emplace_back(k, a.o->name(), b.o->name());
                want.emplace_back(k, b.o->name(), a.o->name());
            }
        for (auto key : before)
            if (!std::binary_search(touching.begin(), touching.end(), key)) {
                want.emplace_back('x', crowd[key.first].o->name(), crowd[key.second].o->name());
                want.emplace_back('x', crowd[key.second].o->name(), crowd[key.first].o->name());
            }
        journal.clear();
        rt.physics.step();
        ASSERT_EQ(journal, want) << "step " << step;
        before = touching;
    }
}

}  // namespace
}  // namespace dy
