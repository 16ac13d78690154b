// The clean-up tools' trigger volumes: one alpha step per physics step of contact, with
// the entry, stay and leave rules of each tool.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>

#include "../components/drag_fixture.h"
#include "components/drag/drag_members.h"
#include "scenes/scene2/tool_triggers.h"

namespace dy::test {
namespace {

using AddVolume = std::function<void(GameObject&)>;
template <class T> AddVolume volume() {
    return [](GameObject& o) { o.add<T>(); };
}

class ToolVolume : protected DragFixture {
public:
    // A tool volume on its tool, and a duck sprite beside it, not yet touching. The finger
    // holds the tool (a plain drag member) from the start unless `inHand` is false; the
    // volume is placed by moving the finger.
    ToolVolume(const AddVolume& add, const std::string& ownName, const std::string& tag, float alpha,
               bool inHand = true)
        : inHand_(inHand) {
        hand = rt.world.create("tool");
        hand->localPosition = {3.5f, 0, 0};
        hand->add<Sprite>()->order = 50;  // the finger takes the tool, not its volume
        hand->add<BoxCollider>();
        hand->add<Drag>();
        tool = rt.world.create(ownName, hand);
        tool->add<BoxCollider>()->isTrigger = true;
        add(*tool);
        spot = sprite("spot", {0, 0, 0}, 13);
        spot->setTag(tag);
        spot->add<BoxCollider>();
        spot->get<Sprite>()->color = {1, 1, 1, alpha};
        if (inHand_) input.pointer.push_back({PointerAction::down, 3.5f, 0, true});
        step();
    }
    // One frame of exactly one physics step.
    void step() {
        if (inHand_) input.pointer.push_back({PointerAction::move, at_.x, at_.y, true});
        else hand->localPosition = {at_.x, at_.y, 0};
        rt.frame(0.02, std::exchange(input, {}));
    }
    void touch() { at_ = {0.3f, 0}; }
    void leave() { at_ = {3.5f, 0}; }
    float a() const { return spot->get<Sprite>()->color.a; }
    bool soapPlaying() { return playing("soapsound"); }
    GameObject* hand;
    GameObject* tool;
    GameObject* spot;

private:
    bool inHand_;
    Vec2 at_{3.5f, 0};
};

struct RuleCase {
    const char* what;
    AddVolume add;
    const char* own;
    const char* tag;
    float start;
    int steps;    // physics steps of contact, the first being the entry
    float after;  // the alpha then, exactly
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

float stepped(float a, float by, int n) {
    for (int i = 0; i < n; ++i) a += by;
    return a;
}

class Rules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(Rules, AlphaAfterSoManyStepsOfContact) {
    const RuleCase& c = GetParam();
    ToolVolume f(c.add, c.own, c.tag, c.start);
    f.touch();
    for (int i = 0; i < c.steps; ++i) f.step();
    EXPECT_EQ(f.a(), c.after);
}

const float kWet = stepped(0, 0.05f, 20);  // 1.0000001
const RuleCase kRules[] = {
    {"shower wets a drop in twenty steps", volume<ShowerCollider>(), "ShowerCollider", "drop", 0, 20, kWet},
    {"shower: nineteen are not enough", volume<ShowerCollider>(), "ShowerCollider", "drop", 0, 19, stepped(0, 0.05f, 19)},
    {"shower stops raising at one", volume<ShowerCollider>(), "ShowerCollider", "drop", 0, 30, kWet},
    {"shower washes dirt from the entry on", volume<ShowerCollider>(), "ShowerCollider", "dirt1", 1, 1, 0.95f},
    {"shower's entry leaves foam alone", volume<ShowerCollider>(), "ShowerCollider", "dirt2", 1, 1, 1},
    {"shower rinses foam by staying", volume<ShowerCollider>(), "ShowerCollider", "dirt2", 1, 2, 0.95f},
    {"soap builds foam from the entry on", volume<SoapCollider>(), "SoapCollider", "dirt2", 0, 2, stepped(0, 0.05f, 2)},
    {"soap takes water off", volume<SoapCollider>(), "SoapCollider", "drop", kWet, 20, stepped(kWet, -0.05f, 20)},
    {"soap leaves dirt alone", volume<SoapCollider>(), "SoapCollider", "dirt1", 1, 10, 1},
    {"dryer dries a fresh drop from the entry on", volume<DryerCollider>(), "DryerCollider", "drop", kWet, 20,
     stepped(kWet, -0.05f, 20)},
    {"dryer's entry spares a half-dried drop", volume<DryerCollider>(), "DryerCollider", "drop", 0.5f, 1, 0.5f},
    {"dryer dries a half-dried drop by staying", volume<DryerCollider>(), "DryerCollider", "drop", 0.5f, 3,
     stepped(0.5f, -0.05f, 2)},
    {"a volume under another name does nothing", volume<ShowerCollider>(), "Spray", "drop", 0, 10, 0},
    {"an untagged sprite is left alone", volume<ShowerCollider>(), "ShowerCollider", "Untagged", 0.5f, 10, 0.5f},
};

INSTANTIATE_TEST_SUITE_P(ToolVolumes, Rules, ::testing::ValuesIn(kRules), [](const auto& info) {
    std::string n;
    for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

TEST(ToolVolumeEnds, TwentyStepsEachWayPassTheScenesTests) {
    ToolVolume shower(volume<ShowerCollider>(), "ShowerCollider", "drop", 0);
    shower.touch();
    for (int i = 0; i < 20; ++i) shower.step();
    EXPECT_GE(shower.a(), 1.f);
    ToolVolume dryer(volume<DryerCollider>(), "DryerCollider", "drop", shower.a());
    dryer.touch();
    for (int i = 0; i < 19; ++i) dryer.step();
    EXPECT_GT(dryer.a(), 0.f);
    dryer.step();
    EXPECT_LE(dryer.a(), 0.f);
}

TEST(ToolVolumeEnds, AToolNobodyHoldsTouchesNothing) {
    // Resting where it waits for the finger, or sliding in or out, a tool may lie over a
    // duck; only the child's hand makes it work.
    for (const auto& [add, own, tag, start] :
         {std::tuple{volume<ShowerCollider>(), "ShowerCollider", "drop", 0.f},
          std::tuple{volume<SoapCollider>(), "SoapCollider", "dirt2", 0.f},
          std::tuple{volume<DryerCollider>(), "DryerCollider", "drop", kWet}}) {
        ToolVolume f(add, own, tag, start, false);
        f.touch();
        for (int i = 0; i < 10; ++i) f.step();
        EXPECT_EQ(f.a(), start) << own;
    }
}

TEST(ToolVolumeEnds, TheLatherSoundsOnlyWhileFoamBuilds) {
    ToolVolume building(volume<SoapCollider>(), "SoapCollider", "dirt2", 0.5f);
    building.touch();
    building.step();  // entry: raises, no sound yet
    EXPECT_FALSE(building.soapPlaying());
    building.step();
    EXPECT_TRUE(building.soapPlaying());
    building.leave();
    building.step();
    EXPECT_FALSE(building.soapPlaying());  // moving off a foam sprite stops it

    ToolVolume full(volume<SoapCollider>(), "SoapCollider", "dirt2", 1);
    full.touch();
    for (int i = 0; i < 5; ++i) {
        full.step();
        EXPECT_FALSE(full.soapPlaying());
    }
}

}  // namespace
}  // namespace dy::test
