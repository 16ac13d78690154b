// The drag family: grab, follow, return, the guide arrow and the placement test, run
// through every returning member that scenes add.
#include <gtest/gtest.h>

#include <functional>

#include "components/drag/drag_members.h"
#include "components/effects/tween_effects.h"
#include "drag_fixture.h"

namespace dy::test {
namespace {

using AddFn = std::function<DragComponent*(GameObject&)>;
template <class T> AddFn adder() {
    return [](GameObject& o) { return o.add<T>(); };
}

struct MemberCase {
    const char* member;
    AddFn add;
    const char* object;     // a name the member expects
    const char* wrongName;  // a name its gate refuses; null: no gate
    int heldOrder;
    const char* hint;       // hidden at the grab; null: none
    bool hintBack;          // shown again at release
    Vec2 guide;             // where the guide arrow goes (from the fixture's markers)
};

void PrintTo(const MemberCase& c, std::ostream* os) { *os << c.member; }

// Guide points follow from the fixture: box1 (-3, 1), plate2 (1, -2) with PacketCounter 2,
// camera (4.8, 0), balti (3.5, -2), basket (-3, -1.5), truck (5, -0.5).
const MemberCase kMembers[] = {
    {"mini1_Drag1", adder<mini1_Drag1>(), "nest1", nullptr, 200, "Arrow1", true, {-3, 3}},
    {"mini1_Drag2", adder<mini1_Drag2>(), "nest21", nullptr, 200, "Arrow2", true, {0, 3}},
    {"mini1_Drag3", adder<mini1_Drag3>(), "nest31", nullptr, 200, "Arrow3", true, {3, 3}},
    {"s2_Drag1", adder<s2_Drag1>(), "shower", "soap", 100, "Arrow1", true, {-0.35f, 0.3f}},
    {"s2_Drag2", adder<s2_Drag2>(), "soap", "shower", 100, "Arrow2", true, {-0.35f, 0.3f}},
    {"s2_Drag3", adder<s2_Drag3>(), "dryer", "soap", 100, "Arrow3", true, {-0.35f, 0.3f}},
    {"s4_Drag1", adder<s4_Drag1>(), "packet", "plate", 100, "Arrow3", true, {1, -0.75f}},
    {"s6_Drag1", adder<s6_Drag1>(), "egg3", "egg7", 100, "Arrow5", true, {6.8f, -1.4f}},
    {"s7_Drag1", adder<s7_Drag1>(), "egg4", nullptr, 200, nullptr, false, {3.5f, -0.5f}},
    {"s8_Drag1", adder<s8_Drag1>(), "egg2", nullptr, 200, "Arrow2", false, {1, 3}},
    {"s8_Drag2", adder<s8_Drag2>(), "chick2", "chick6", 100, nullptr, false, {-3, -0.5f}},
    {"s9_Drag1", adder<s9_Drag1>(), "chick3", "egg1", 200, "Arrow3", true, {-3, 1.75f}},
    {"s9_Drag2", adder<s9_Drag2>(), "box1", "box2", 10, "Arrow7", true, {4, 0.5f}},
};

class Members : public ::testing::TestWithParam<MemberCase>, protected DragFixture {
protected:
    Members() {
        GameManager::Instance(rt).PacketCounter = 2;
        // The outline of the s8 egg sits where its guide point says (local (1, 2)); the
        // others are far away so nothing snaps in these tests.
        sprite("egg2a", {1, 2, 0}, 5)->get<Sprite>()->setAlpha(0);
        for (const char* n : {"nest1a", "nest21a", "nest31a"}) sprite(n, {-4, 4, 0}, 5);
    }
    // A piece at home (1, -1, 3), swinging, with the member added and started.
    DragComponent* setUp(const char* name) {
        GameObject* o = freshPiece(name, {1, -1, 3});
        o->add<ButtonEffect>();
        DragComponent* d = GetParam().add(*o);
        d->ActionDownEvent.subscribe([this] { ++downs; });
        d->ActionMoveEvent.subscribe([this] { ++moves; });
        d->ActionUpEvent.subscribe([this] { ++ups; });
        frames(2);
        return d;
    }
    int downs = 0, moves = 0, ups = 0;
};

TEST_P(Members, GrabLiftsFollowsAndReturnsHome) {
    const MemberCase& c = GetParam();
    setUp(c.object);
    GameObject& o = obj(c.object);
    // The scene moves the piece after the component started: home stays where it was.
    o.setPosition({1.5f, -1.2f, 3});
    float swingBefore = o.localEuler.z;

    down(1.7f, -1.0f);  // off-centre: the grabbed point stays under the finger
    EXPECT_EQ(order(c.object), c.heldOrder);
    EXPECT_TRUE(playing("click"));
    if (c.hint) {
        EXPECT_EQ(alpha(c.hint), 0);
    }
    GameObject& arrow = obj("Arrow");
    EXPECT_NEAR(arrow.position().x, c.guide.x, 1e-5);
    EXPECT_NEAR(arrow.position().y, c.guide.y, 1e-5);
    EXPECT_EQ(alpha("Arrow"), 1);

    moveTo(0.2f, 0.5f);  // clear of every drop zone and outline
    EXPECT_NEAR(o.position().x, 0, 1e-5);
    EXPECT_NEAR(o.position().y, 0.3f, 1e-5);
    EXPECT_EQ(o.position().z, 0);  // flat in the picture plane while held
    frames(10);
    EXPECT_FLOAT_EQ(o.localEuler.z, swingBefore);  // its own swing waits while held

    up(0.2f, 0.5f);
    EXPECT_EQ(o.position(), (Vec3{1, -1, 3}));
    EXPECT_EQ(order(c.object), 7);
    EXPECT_EQ(alpha("Arrow"), 0);
    if (c.hint) {
        EXPECT_EQ(alpha(c.hint), c.hintBack ? 1 : 0);
    }
    EXPECT_GE(services.cursorShows, 1);
    frames(10);
    EXPECT_NE(o.localEuler.z, swingBefore);  // and swings again
    EXPECT_EQ(downs, 1);
    EXPECT_GE(moves, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(errors(), 0u);
}

class GatedMembers : public Members {};

TEST_P(GatedMembers, AWrongNameFollowsButIsNeitherLiftedNorReturned) {
    const MemberCase& c = GetParam();
    setUp(c.wrongName);
    GameObject& o = obj(c.wrongName);
    float swingBefore = o.localEuler.z;
    down(1, -1);
    EXPECT_EQ(order(c.wrongName), 7);
    EXPECT_FALSE(playing("click"));
    EXPECT_EQ(alpha("Arrow"), 1);  // untouched: the fixture leaves it shown at (0, 4)
    EXPECT_EQ(obj("Arrow").position(), (Vec3{0, 4, 0}));
    moveTo(2, 0);
    EXPECT_EQ(o.position(), (Vec3{2, 0, 0}));
    EXPECT_NE(o.localEuler.z, swingBefore);  // not paused
    // The chick member gates only the grab: any object it is on still goes home, and shows
    // the arrow of the chick grabbed last.
    bool releaseGated = c.member != std::string("s9_Drag1");
    GameManager::Instance(rt).DragNum = 3;
    up(2, 0);
    EXPECT_EQ(o.position(), (releaseGated ? Vec3{2, 0, 0} : Vec3{1, -1, 3}));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

std::vector<MemberCase> gated() {
    std::vector<MemberCase> out;
    for (const MemberCase& c : kMembers)
        if (c.wrongName) out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryReturningMember, Members, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param.member); });
INSTANTIATE_TEST_SUITE_P(EveryGatedMember, GatedMembers, ::testing::ValuesIn(gated()),
                         [](const auto& info) { return std::string(info.param.member); });

// --- Shared mechanics that one member shows well --------------------------------------

class DragMechanics : public ::testing::Test, protected DragFixture {};

TEST_F(DragMechanics, LocalHomeReturnsAnEggToItsCarrierWhereverTheCarrierWent) {
    GameObject* carrier = marker("carrier", {-2, 0, 0});
    GameObject* egg = piece("egg6", {0.5f, 0.2f, 0}, carrier);
    egg->add<s7_Drag1>();
    frame();
    EXPECT_EQ(countOf(" Down Pos (0.50, 0.20, 0.00)"), 0u);
    down(-1.5f, 0.2f);
    EXPECT_EQ(GameManager::Instance(rt).DragNum, 6);
    EXPECT_EQ(countOf(" Down Pos (0.50, 0.20, 0.00)"), 1u);
    carrier->localPosition = {1, 0, 0};  // the belt carries on meanwhile
    moveTo(0, 1);
    up(0, 1);
    EXPECT_EQ(egg->localPosition, (Vec3{0.5f, 0.2f, 0}));
    EXPECT_EQ(egg->position(), (Vec3{1.5f, 0.2f, 0}));
    EXPECT_EQ(countOf(" Up Pos (0.50, 0.20, 0.00)"), 1u);
}

TEST_F(DragMechanics, AGoodEggLeavesTheDamageNumberAlone) {
    piece("egg5", {0, 0, 0})->add<s7_Drag1>();
    GameManager::Instance(rt).DragNum = 4;
    frame();
    down(0, 0);
    EXPECT_EQ(GameManager::Instance(rt).DragNum, 4);
}

TEST_F(DragMechanics, ASecondGrabMovesTheGuideArrowWithASingleBob) {
    GameObject& arrow = obj("Arrow");
    arrow.add<LeftArrowEffect>();  // left over from elsewhere: replaced, not stacked
    piece("shower", {2, -1, 0})->add<s2_Drag1>();
    piece("egg1", {-2, -1, 0})->add<s6_Drag1>();
    frame();
    down(2, -1);
    frames(20);  // the arrow bobs above the duck
    up(2, -1);
    down(-2, -1);
    frame();
    auto effects = [&] {
        int n = 0;
        for (auto& c : arrow.components())
            n += !c->destroyed() && (c->typeName() == "DownArrowEffect" || c->typeName() == "LeftArrowEffect");
        return n;
    };
    EXPECT_EQ(effects(), 1);
    EXPECT_EQ(GameManager::Instance(rt).EggNum, 1);
    EXPECT_EQ(alpha("Arrow4"), 0);  // the pair arrow of eggs 1 and 2
    // It bobs from the new point: between (6.8, -1.4) and 0.2 below, never back at the old one.
    for (int i = 0; i < 60; ++i) {
        frame();
        Vec3 p = arrow.position();
        ASSERT_NEAR(p.x, 6.8f, 1e-4);
        ASSERT_LE(p.y, -1.4f + 1e-4);
        ASSERT_GE(p.y, -1.6f - 1e-4);
    }
}

TEST_F(DragMechanics, ADownUpDownWithinOneFrameLeavesOneBob) {
    GameObject& arrow = obj("Arrow");
    piece("shower", {2, -1, 0})->add<s2_Drag1>();
    frame();
    for (PointerAction a : {PointerAction::down, PointerAction::up, PointerAction::down})
        input.pointer.push_back({a, 2, -1, true});
    frames(3);
    int bobs = 0;
    for (auto& c : arrow.components()) bobs += !c->destroyed() && c->typeName() == "DownArrowEffect";
    EXPECT_EQ(bobs, 1);
}

TEST_F(DragMechanics, ASecondPressLetsGoOfWhatTheFirstHeld) {
    piece("shower", {2, -1, 0})->add<s2_Drag1>();
    frame();
    down(2, -1);
    moveTo(1, 0);
    ASSERT_GT(order("shower"), 7);
    ASSERT_TRUE(playing("watersound"));
    down(-4, 2);  // a second finger on empty grass, the first never lifted
    EXPECT_EQ(order("shower"), 7);
    EXPECT_FALSE(playing("watersound"));
    Vec3 at = obj("shower").position();  // a tool let go goes back to its place
    EXPECT_NEAR(at.x, 2, 1e-4);
    EXPECT_NEAR(at.y, -1, 1e-4);
    up(-4, 2);
    EXPECT_EQ(errors(), 0u);
}

TEST_F(DragMechanics, ToolsPlayTheirSoundAndBurstOnlyWhileHeld) {
    struct Tool {
        const char* name;
        AddFn add;
        const char* sound;
        const char* burst;
    };
    for (const Tool& t : {Tool{"shower", adder<s2_Drag1>(), "watersound", "waterP"},
                          Tool{"dryer", adder<s2_Drag3>(), "machinesound", "SteamP"}}) {
        SCOPED_TRACE(t.name);
        t.add(*piece(t.name, {0, 0, 0}));
        frame();
        down(0, 0);
        EXPECT_TRUE(playing(t.sound));
        EXPECT_TRUE(bursting(t.burst));
        up(0, 0);
        EXPECT_FALSE(playing(t.sound));
        frames(180);  // living particles fade out after the emitter stops
        EXPECT_FALSE(bursting(t.burst));
        obj(t.name).setPosition({-9, -9, 0});
    }
    piece("soap", {0, 0, 0})->add<s2_Drag2>();
    frame();
    down(0, 0);
    obj("soapsound").get<Sound>()->play();  // the lather, started by the soap's volume
    up(0, 0);
    EXPECT_FALSE(playing("soapsound"));
}

TEST_F(DragMechanics, PlainMembersFollowAndStayWhereTheyAreLetGo) {
    for (const char* name : {"a", "b"}) {
        GameObject* o = piece(name, {0, 0, 2});
        DragComponent* d = name[0] == 'a' ? static_cast<DragComponent*>(o->add<Drag>()) : o->add<DragMixIngredients>();
        int ups = 0;
        d->ActionUpEvent.subscribe([&] { ++ups; });
        frame();
        down(0.2f, 0);
        EXPECT_EQ(order(name), 7);
        EXPECT_FALSE(playing("click"));
        moveTo(1.2f, 1);
        up(1.2f, 1);
        EXPECT_EQ(o->position(), (Vec3{1, 1, 0}));
        EXPECT_EQ(ups, 1);
        o->setPosition({-9, -9, 0});  // out of the way of the next one
    }
}

TEST_F(DragMechanics, AnUnsubscribedListenerIsNotCalled) {
    DragComponent* d = piece("shower", {0, 0, 0})->add<s2_Drag1>();
    int a = 0, b = 0;
    int ta = d->ActionDownEvent.subscribe([&] { ++a; });
    d->ActionDownEvent.subscribe([&] { ++b; });
    d->ActionDownEvent.unsubscribe(ta);
    frame();
    down(0, 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

// --- Placement ------------------------------------------------------------------------

struct PlaceCase {
    float dx, dy;
    bool placed;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << "(" << c.dx << ", " << c.dy << ")"; }

class Placement : public ::testing::TestWithParam<PlaceCase>, protected DragFixture {};

TEST_P(Placement, SnapsOnlyStrictlyWithinReachOfTheOutline) {
    const PlaceCase& c = GetParam();
    sprite("nest1a", {2, 2, 0}, 5)->get<Sprite>()->setAlpha(0);
    GameObject* nest = piece("nest1", {0, 0, 0});
    nest->add<mini1_Drag1>();
    frame();
    down(0, 0);  // grabbed at its centre, so it lands exactly on the finger
    EXPECT_FLOAT_EQ(alpha("nest1a"), 0.3f);
    moveTo(2 + c.dx, 2 + c.dy);
    StepRecorder& mini1 = recorder("mini1");
    if (c.placed) {
        EXPECT_EQ(mini1.runs, std::vector<std::string>{"Nest1"});
        EXPECT_EQ(alpha("nest1a"), 1);
        EXPECT_EQ(rt.world.findAny("nest1"), nullptr);  // the loose piece is gone at the frame's end
        EXPECT_TRUE(playing("coolsound"));
        EXPECT_TRUE(bursting("Hit1"));
        EXPECT_EQ(alpha("Arrow"), 0);
        EXPECT_EQ(alpha("Arrow1"), 0);
        up(2, 2);
        EXPECT_EQ(alpha("nest1a"), 1);  // no release reached it to hide the outline again
    } else {
        EXPECT_TRUE(mini1.runs.empty());
        up(2, 2);
        EXPECT_EQ(alpha("nest1a"), 0);
        EXPECT_EQ(nest->position(), (Vec3{0, 0, 0}));
        EXPECT_EQ(alpha("Arrow1"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Reach, Placement,
                         ::testing::Values(PlaceCase{0.4f, 0, false}, PlaceCase{-0.4f, 0, false},
                                           PlaceCase{0, 0.4f, false}, PlaceCase{0, -0.4f, false},
                                           PlaceCase{0.39f, 0.39f, true}, PlaceCase{-0.39f, -0.39f, true}));

TEST_F(DragMechanics, TheFifthIncubatorEggLiftsTheLidOnceAndStartsTheCountAgain) {
    for (int i = 1; i <= 5; ++i) {
        std::string n = "egg" + std::to_string(i);
        sprite(n + "a", {float(i - 1), 2, 0}, 5)->get<Sprite>()->setAlpha(0);
        piece(n, {float(i - 1), -2, 0})->add<s8_Drag1>();
    }
    s8_Drag1::count(rt) = 3;  // a count left from an earlier visit is reset when they start
    frame();
    EXPECT_EQ(s8_Drag1::count(rt), 0);
    for (int i = 1; i <= 5; ++i) {
        down(float(i - 1), -2);
        moveTo(float(i - 1), 2);
        up(float(i - 1), 2);
        EXPECT_EQ(s8_Drag1::count(rt), i % 5);
    }
    EXPECT_EQ(recorder("scene8").runs, std::vector<std::string>{"LidUp"});
    EXPECT_TRUE(playing("niceworksound"));  // the fifth egg's cue
}

struct ZoneCase {
    const char* member;
    AddFn add;
    const char* name;
    Vec2 inside, outside;
    const char* step;
    int order;
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.member; }

class DropZones : public ::testing::TestWithParam<ZoneCase>, protected DragFixture {};

TEST_P(DropZones, TheDropRectangleTakesTheObjectDuringTheDrag) {
    const ZoneCase& c = GetParam();
    GameObject* o = freshPiece(c.name, {0, 0, 0});
    c.add(*o);
    frame();
    down(0, 0);
    moveTo(c.outside.x, c.outside.y);
    EXPECT_TRUE(recorder(c.step == std::string("BoxMoveIn") ? "scene9" : "scene8").runs.empty());
    moveTo(c.inside.x, c.inside.y);
    if (c.step == std::string("BoxMoveIn")) {
        EXPECT_EQ(recorder("scene9").runs, std::vector<std::string>{"BoxMoveIn"});
    }
    EXPECT_EQ(order(c.name), c.order);
    EXPECT_EQ(alpha("Arrow"), 0);
    up(c.inside.x, c.inside.y);
    // Taken: no release ran, it stays where the zone put it.
    EXPECT_NE(o->position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(order(c.name), c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, DropZones,
    ::testing::Values(ZoneCase{"s8_Drag2", adder<s8_Drag2>(), "chick1", {-3, -1}, {-1.88f, -1}, "BasketOut", 10},
                      ZoneCase{"s9_Drag2", adder<s9_Drag2>(), "box1", {3, 0}, {2.04f, 0}, "BoxMoveIn", 8}),
    [](const auto& info) { return std::string(info.param.member); });

TEST_F(DragMechanics, TheFifthChickInTheBasketSendsTheBasketOff) {
    for (int i = 1; i <= 5; ++i) piece("chick" + std::to_string(i), {float(i - 1), 2, 0})->add<s8_Drag2>();
    frame();
    for (int i = 1; i <= 5; ++i) {
        down(float(i - 1), 2);
        moveTo(-3, -1);
        EXPECT_EQ(countOf("Chick " + std::to_string(i) + " debug"), 1u);
        EXPECT_TRUE(bursting("Hit" + std::to_string(i)));
        up(-3, -1);
        GameObject& chick = obj("chick" + std::to_string(i));
        EXPECT_GE(chick.localPosition.x, -4.23f);
        EXPECT_LE(chick.localPosition.x, -2.95f);
        EXPECT_EQ(chick.localPosition.y, -1.35f);
    }
    EXPECT_EQ(s8_Drag2::count(rt), 0);
    EXPECT_EQ(recorder("scene8").runs, std::vector<std::string>{"BasketOut"});
}

}  // namespace
}  // namespace dy::test
