// Objects by name, handles, parenting and the random numbers the scripts draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"
#include "support/no_scenes.h"

namespace dy {
namespace {

// Drives a bare Runtime through its World, then compares pointers, handles, positions and log
// lines with what each layout should give. The fixture builds a fresh Runtime per test, and the
// parameterised suites derive from it, so cases share no objects. Destruction is deferred: a test
// asks for it, may check that nothing has gone yet, and then steps frame(), which carries it out.
// Pointers taken before that step may dangle after it, so handles are used to ask whether an
// object still exists.
constexpr double kDt = 1.0 / 60;

// Counts its own end through a borrowed int, so a test can tell how many times onDestroy ran. The
// int must stay alive until the component has gone; with a null pointer nothing is counted.
class Marker : public Component {
    DY_COMPONENT(Marker)
public:
    void onDestroy() override {
        if (destroyedCount) ++*destroyedCount;
    }
    int* destroyedCount = nullptr;
};

class RuntimeWorld : public ::testing::Test {
protected:
    // The last argument is the random seed. It is fixed, so the random tests draw the same numbers
    // on every run.
    RuntimeWorld() : rt(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1) {}
    World& world() { return rt.world; }
    // One step of a sixtieth of a second with no input. Deferred destroys are carried out and
    // tweens advance in here.
    void frame() { rt.frame(kDt, {}); }

    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    // Declared last so that it is built after the members handed to its constructor and destroyed
    // before them. Moving it up would let it outlive the services it holds a pointer to.
    Runtime rt;
};

// --- find by name -----------------------------------------------------------------------------

struct FindCase {
    const char* name;
    // Builds the objects and returns the one find("duck1") must give (or null).
    std::function<GameObject*(World&)> arrange;
};

// googletest finds this overload by argument lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class RuntimeFind : public RuntimeWorld, public ::testing::WithParamInterface<FindCase> {};

TEST_P(RuntimeFind, FindsOnlyAnObjectActiveInTheHierarchy) {
    GameObject* expected = GetParam().arrange(world());
    // Compares addresses, not names, so that with two objects called duck1 the case also settles
    // which of them is found.
    EXPECT_EQ(world().find("duck1"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RuntimeFind,
    ::testing::Values(
        FindCase{"Active", [](World& w) { return w.create("duck1"); }},
        FindCase{"Inactive",
                 [](World& w) -> GameObject* {
                     w.create("duck1")->setActive(false);
                     return nullptr;
                 }},
        FindCase{"UnderAnInactiveParent",
                 [](World& w) -> GameObject* {
                     GameObject* pen = w.create("pen");
                     GameObject* yard = w.create("yard", pen);
                     // The duck's own active flag is never touched here, and the object switched
                     // off is two levels up. A lookup that asked just the object or its direct
                     // parent would wrongly return it.
                     w.create("duck1", yard);
                     pen->setActive(false);
                     return nullptr;
                 }},
        FindCase{"ParentReactivated",
                 [](World& w) {
                     GameObject* pen = w.create("pen");
                     GameObject* d = w.create("duck1", pen);
                     pen->setActive(false);
                     // Switching the parent back on must be enough; the child needs no call of its
                     // own.
                     pen->setActive(true);
                     return d;
                 }},
        FindCase{"Reactivated",
                 [](World& w) {
                     GameObject* d = w.create("duck1");
                     d->setActive(false);
                     d->setActive(true);
                     return d;
                 }},
        FindCase{"FirstOfTwoInactive",
                 [](World& w) {
                     // The inactive namesake comes first, so a lookup that stopped at the first
                     // matching name would give null instead of the second duck.
                     w.create("duck1")->setActive(false);
                     return w.create("duck1");
                 }},
        FindCase{"RenamedInto",
                 [](World& w) {
                     GameObject* d = w.create("duck9");
                     // Renaming goes through the World, and the lookup must know the new name at
                     // once, without a frame in between.
                     w.rename(*d, "duck1");
                     return d;
                 }},
        FindCase{"RenamedAway",
                 [](World& w) -> GameObject* {
                     w.rename(*w.create("duck1"), "duck2");
                     return nullptr;
                 }},
        FindCase{"NameIsExact",
                 [](World& w) -> GameObject* {
                     // These three catch a prefix match, a match that ignores case and one that
                     // trims spaces.
                     w.create("duck10");
                     w.create("Duck1");
                     w.create("duck1 ");
                     return nullptr;
                 }}),
    [](const ::testing::TestParamInfo<FindCase>& i) { return std::string(i.param.name); });

TEST_F(RuntimeWorld, InactiveObjectIsStillReachableByReferenceAndFindAny) {
    GameObject* policy = world().create("Policy");
    policy->setActive(false);
    EXPECT_EQ(world().find("Policy"), nullptr);
    // findAny ignores the active state, and a handle does too; find is the strict one of the
    // three.
    EXPECT_EQ(world().findAny("Policy"), policy);
    EXPECT_EQ(world().get(policy->handle()), policy);
}

TEST_F(RuntimeWorld, DestroyedObjectGoesAtTheEndOfTheFrameWithItsChildrenAndComponents) {
    int destroyed = 0;
    GameObject* duck = world().create("duck1");
    GameObject* leg = world().create("f1", duck);
    duck->add<Marker>()->destroyedCount = &destroyed;
    leg->add<Marker>()->destroyedCount = &destroyed;
    // Taken while both objects exist, because duck and leg must not be dereferenced once the frame
    // has run.
    ObjectHandle hd = duck->handle(), hl = leg->handle();

    // Only the parent is asked for; the leg has to go because it hangs below it.
    world().destroy(*duck);
    EXPECT_EQ(world().find("duck1"), duck);  // until the frame ends
    EXPECT_EQ(destroyed, 0);
    frame();
    EXPECT_EQ(world().find("duck1"), nullptr);
    EXPECT_EQ(world().find("f1"), nullptr);
    EXPECT_EQ(world().findAny("f1"), nullptr);
    EXPECT_EQ(world().get(hd), nullptr);
    EXPECT_EQ(world().get(hl), nullptr);
    // One for the duck and one for the leg. A 1 would mean the child's component was skipped, a 3
    // that some onDestroy ran twice.
    EXPECT_EQ(destroyed, 2);

    // New objects may reuse the storage; the old handles stay null.
    GameObject* again = world().create("duck1");
    GameObject* other = world().create("f1");
    EXPECT_EQ(world().get(hd), nullptr);
    EXPECT_EQ(world().get(hl), nullptr);
    // Compares handles rather than pointers: a new object may sit at the old address, yet its
    // handle must still differ.
    EXPECT_NE(again->handle(), hd);
    EXPECT_NE(other->handle(), hl);
    EXPECT_EQ(world().find("duck1"), again);
}

TEST_F(RuntimeWorld, DestroyingAChildLeavesTheParentWithoutIt) {
    GameObject* duck = world().create("duck1");
    GameObject* leg = world().create("f1", duck);
    // A sibling that stays, to show that the parent drops one entry and not its whole list.
    world().create("ff1", duck);
    world().destroy(*leg);
    frame();
    // An ASSERT, since the next line indexes the list. The list holds handles, which have to be
    // resolved through the World.
    ASSERT_EQ(duck->children().size(), 1u);
    EXPECT_EQ(world().get(duck->children()[0])->name(), "ff1");
    EXPECT_EQ(world().find("duck1"), duck);
}

TEST_F(RuntimeWorld, DestroyedComponentIsGoneAfterTheFrameAndTheObjectStays) {
    int destroyed = 0;
    GameObject* duck = world().create("duck1");
    auto* m = duck->add<Marker>();
    m->destroyedCount = &destroyed;
    duck->destroy(m);
    // A component follows the same rule as an object: it can still be fetched until the frame
    // ends.
    EXPECT_EQ(duck->get<Marker>(), m);
    frame();
    EXPECT_EQ(duck->get<Marker>(), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(world().find("duck1"), duck);
}

// --- the end of the frame, asked for more while it runs -----------------------------------------

// Runs what it is given when it goes, as a component that tidies up after itself does.
class OnGoing : public Component {
    DY_COMPONENT(OnGoing)
public:
    void onDestroy() override {
        if (then) then(gameObject());
    }
    // Gets the owning object when the component goes. Empty means do nothing, which is also how
    // the runaway test breaks its loop.
    std::function<void(GameObject&)> then;
};

struct ReentryCase {
    const char* name;
    // Builds the objects, asks for the first destroy and says how many Markers must go.
    int (*arrange)(World& w, int& gone);
};

void PrintTo(const ReentryCase& c, std::ostream* os) { *os << c.name; }

class RuntimeDestroyReentry : public RuntimeWorld, public ::testing::WithParamInterface<ReentryCase> {};

// What an onDestroy asks for goes in the same frame, and nothing is touched after it is
// freed (under ASan the old walk was a use after free in some of these).
TEST_P(RuntimeDestroyReentry, WhatAnOnDestroyAsksForGoesInTheSameFrame) {
    int gone = 0;
    // Must run before the frame, as it both builds the objects and files the first request.
    const int expected = GetParam().arrange(world(), gone);
    frame();
    EXPECT_EQ(gone, expected);
    int left = 0;
    // The count proves that onDestroy ran the right number of times; this walk proves that no
    // Marker is still attached anywhere. Each arrangement is built so that all its Markers go.
    world().forEachObject([&](GameObject& o) { left += o.get<Marker>() != nullptr; });
    EXPECT_EQ(left, 0);
}

// Keeps the address of gone, so the caller's int has to outlive the Marker.
GameObject* marked(World& w, const std::string& name, int& gone) {
    GameObject* o = w.create(name);
    o->add<Marker>()->destroyedCount = &gone;
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RuntimeDestroyReentry,
    ::testing::Values(
        ReentryCase{"ComponentAsksForAnotherComponent",
                    [](World& w, int& gone) {
                        ObjectHandle b = marked(w, "b", gone)->handle();
                        GameObject* a = w.create("a");
                        auto* g = a->add<OnGoing>();
                        // Holds a handle by value and resolves it when the callback runs, which is
                        // during the frame, long after the locals of this lambda are gone.
                        g->then = [&w, b](GameObject&) { w.get(b)->destroy<Marker>(); };
                        a->destroy(g);
                        // Just b's Marker: a carries none, and both objects stay.
                        return 1;
                    }},
        ReentryCase{"ComponentAsksForAnObject",
                    [](World& w, int& gone) {
                        ObjectHandle b = marked(w, "b", gone)->handle();
                        GameObject* a = w.create("a");
                        auto* g = a->add<OnGoing>();
                        g->then = [&w, b](GameObject&) { w.destroy(*w.get(b)); };
                        a->destroy(g);
                        // Here b goes whole and takes its Marker along.
                        return 1;
                    }},
        ReentryCase{"ObjectAsksForAnotherObject",
                    [](World& w, int& gone) {
                        ObjectHandle b = marked(w, "b", gone)->handle();
                        GameObject* a = marked(w, "a", gone);
                        a->add<OnGoing>()->then = [&w, b](GameObject&) { w.destroy(*w.get(b)); };
                        w.destroy(*a);
                        // Both a and b are marked, and a's own end is what asks for b.
                        return 2;
                    }},
        ReentryCase{"ObjectAsksForAComponent",
                    [](World& w, int& gone) {
                        ObjectHandle b = marked(w, "b", gone)->handle();
                        GameObject* a = w.create("a");
                        a->add<OnGoing>()->then = [&w, b](GameObject&) { w.get(b)->destroy<Marker>(); };
                        w.destroy(*a);
                        return 1;
                    }},
        // Enough at once that the list asked for grows while it is walked. (Names are
        // appended: GCC 12 mis-warns about a literal + std::to_string in release.)
        ReentryCase{"ManyComponentsEachAskForAnother",
                    [](World& w, int& gone) {
                        // Forty requests are waiting when the frame ends and each files one more,
                        // 80 in all, of which 40 are Markers.
                        for (int i = 0; i < 40; ++i) {
                            ObjectHandle b = marked(w, std::string("b").append(std::to_string(i)), gone)->handle();
                            GameObject* a = w.create(std::string("a").append(std::to_string(i)));
                            auto* g = a->add<OnGoing>();
                            g->then = [&w, b](GameObject&) { w.get(b)->destroy<Marker>(); };
                            a->destroy(g);
                        }
                        return 40;
                    }},
        // Its own list of components grows while the object goes.
        ReentryCase{"ObjectAddsToItselfWhileItGoes",
                    [](World& w, int& gone) {
                        GameObject* a = w.create("a");
                        a->add<OnGoing>()->then = [&gone](GameObject& self) {
                            // No one asks for these Markers by themselves; they must go, and be
                            // counted, because their owner is already on its way out.
                            for (int i = 0; i < 8; ++i) self.add<Marker>()->destroyedCount = &gone;
                        };
                        w.destroy(*a);
                        return 8;
                    }},
        ReentryCase{"AChainOfObjectsEachAskingForTheNext", [](World& w, int& gone) {
                        // A default handle resolves to null, which is what stops the chain at its
                        // far end.
                        ObjectHandle next{};
                        for (int i = 0; i < 30; ++i) {
                            GameObject* o = marked(w, std::string("link").append(std::to_string(i)), gone);
                            // Captures next by value, so each link keeps the one made before it:
                            // link1 holds link0, link2 holds link1. By reference they would all
                            // share a variable that is gone when the frame runs.
                            o->add<OnGoing>()->then = [&w, next](GameObject&) {
                                if (GameObject* n = w.get(next)) w.destroy(*n);
                            };
                            next = o->handle();
                        }
                        // After the loop next is link29. Its end asks for link28, and so on down
                        // to link0, whose handle is null: 30 Markers from one request.
                        w.destroy(*w.get(next));
                        return 30;
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A component that replaces itself on the way out would keep the end of the frame busy for
// ever; the frame ends anyway, says so once, and the game goes on.
TEST_F(RuntimeWorld, ARunawayOfDestroysEndsTheFrameWithOneErrorLine) {
    std::vector<std::string> errors;
    rt.log.addSink([&](const LogLine& l) {
        if (l.level == LogLevel::error) errors.push_back(l.text);
    });
    GameObject* a = world().create("a");
    // Refers to itself by reference, and the copies stored in the components refer to this same
    // local, so it must stay alive through every frame that can still call it.
    std::function<void(GameObject&)> replace = [&replace](GameObject& self) {
        auto* next = self.add<OnGoing>();
        next->then = replace;
        // Each replacement is asked to go as soon as it is added, so there is always one request
        // left however long the frame keeps working.
        self.destroy(next);
    };
    auto* g = a->add<OnGoing>();
    g->then = replace;
    a->destroy(g);
    frame();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("still asked for"), std::string::npos) << errors[0];
    // The frame gave up with one replacement still attached, and this reaches it.
    a->get<OnGoing>()->then = nullptr;  // end it; the next frame clears the rest quietly
    frame();
    frame();
    // Still the one line from the first frame: neither of the later frames may report again.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(a->get<OnGoing>(), nullptr);
}

TEST_F(RuntimeWorld, CreateIsRefusedWhileTheObjectsAreWalked) {
    std::vector<std::string> errors;
    rt.log.addSink([&](const LogLine& l) {
        if (l.level == LogLevel::error) errors.push_back(l.text);
    });
    // Exactly at the storage's capacity, so a new slot would have moved the objects.
    world().create("a");
    world().create("b");
    int visited = 0;
    GameObject* made = nullptr;
    world().forEachObject([&](GameObject& o) {
        ++visited;
        // Asks from inside the walk, on the first of two objects, so that there is still one to
        // visit after the refusal.
        if (o.name() == "a") made = world().create("c");
    });
    // made starts out null, so this alone would also pass if create had never been called; the
    // error line below shows that it was called and refused.
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(visited, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "object \"c\" not created: the objects are being walked");
    EXPECT_NE(world().create("c"), nullptr);  // after the walk, as ever
}

// --- parenting --------------------------------------------------------------------------------

struct ParentCase {
    const char* name;
    Vec3 position;
    // Degrees about z.
    float turn;
    Vec3 scale;
};

void PrintTo(const ParentCase& c, std::ostream* os) { *os << c.name; }

class RuntimeParenting : public RuntimeWorld, public ::testing::WithParamInterface<ParentCase> {};

// Allows for float rounding through turn and scale and back; what tells the checks of one test
// apart in a failure.
void expectAt(const GameObject& o, Vec3 p, const char* what) {
    EXPECT_NEAR(o.position().x, p.x, 1e-4) << what;
    EXPECT_NEAR(o.position().y, p.y, 1e-4) << what;
    EXPECT_NEAR(o.position().z, p.z, 1e-4) << what;
}

TEST_P(RuntimeParenting, AttachAndDetachKeepTheWorldPlaceAndTheChildFollowsInBetween) {
    const ParentCase& c = GetParam();
    GameObject* net = world().create("net");
    net->localPosition = c.position;
    net->localEuler.z = c.turn;
    net->localScale = c.scale;
    GameObject* duck = world().create("duck1");
    duck->localPosition = {2, 1, 0.5f};
    duck->localEuler.z = 15;

    // Attaching has to rewrite the duck's local values so that its world place and turn come out
    // unchanged under any of the listed parents.
    duck->attach(net);
    EXPECT_EQ(duck->parent(), net);
    expectAt(*duck, {2, 1, 0.5f}, "attached");
    EXPECT_NEAR(duck->worldRotationZ(), 15, 1e-3);

    // The net has no parent, so its local position is its world position and the duck shifts by
    // the same (1, -2, 0) whatever the turn or scale: (2, 1, 0.5) becomes (3, -1, 0.5).
    net->localPosition = net->localPosition + Vec3{1, -2, 0};
    expectAt(*duck, {3, -1, 0.5f}, "after the parent moved");

    // A quarter turn of the parent swings the child round the parent's origin.
    Vec3 rel = duck->position() - net->position();
    net->localEuler.z += 90;
    // A quarter turn takes (x, y) to (-y, x). In the Plain case the net is at (1, -2, 0) and rel
    // is (2, 1, 0.5), so the duck swings to (0, 0, 0.5).
    expectAt(*duck, net->position() + Vec3{-rel.y, rel.x, rel.z}, "after the parent turned");
    // Turned back so that the detach below can expect the place from before the turn.
    net->localEuler.z -= 90;

    duck->attach(nullptr);
    EXPECT_EQ(duck->parent(), nullptr);
    expectAt(*duck, {3, -1, 0.5f}, "detached");
    EXPECT_NEAR(duck->worldRotationZ(), 15, 1e-3);
    EXPECT_TRUE(net->children().empty());
    net->localPosition = {-5, -5, 0};
    expectAt(*duck, {3, -1, 0.5f}, "the old parent no longer drags it");
}

// Starts from a parent that changes nothing, then tries offset, turn and scale, and ends with a
// negative, uneven scale, where x and y need different corrections.
INSTANTIATE_TEST_SUITE_P(
    Parents, RuntimeParenting,
    ::testing::Values(ParentCase{"Plain", {0, 0, 0}, 0, {1, 1, 1}}, ParentCase{"Offset", {-1.5f, 0.7f, 2}, 0, {1, 1, 1}},
                      ParentCase{"Turned", {1, 1, 0}, 90, {1, 1, 1}}, ParentCase{"Scaled", {0.5f, -1, 0}, 0, {2, 2, 1}},
                      ParentCase{"TurnedAndScaled", {-2, 3, 1}, 30, {0.7f, 0.7f, 1}},
                      ParentCase{"MirroredAndSquashed", {1, 0, 0}, -45, {-1.5f, 0.5f, 1}}),
    [](const ::testing::TestParamInfo<ParentCase>& i) { return std::string(i.param.name); });

TEST_F(RuntimeWorld, ChildFollowsAParentThatAMoveTweenCarries) {
    GameObject* truck = world().create("truck");
    GameObject* box = world().create("box");
    box->localPosition = {1, 0.5f, 0};
    box->attach(truck);
    TweenRequest r;
    r.target = truck->handle();
    r.x = 4;
    r.time = 1;
    // Only the truck is tweened; the box has no tween and must move through its parent alone.
    rt.tweens.start(r);
    while (rt.time() < 0.5 - 1e-9) frame();
    // Half of the way to x 4 puts the truck at 2, and the box rides 1 ahead, at 3. The slack of
    // 1e-9 in the loop keeps rounding in the summed steps from costing an extra frame.
    expectAt(*box, {3, 0.5f, 0}, "half way");
    while (rt.time() < 1.5) frame();
    // Half a second past the end of the tween, so this also shows that the truck stops at 4 and
    // does not run on.
    expectAt(*box, {5, 0.5f, 0}, "arrived");
}

struct OwnAxisCase {
    const char* name;
    float parentTurn;
    Vec3 parentScale;
    float selfTurn;
    // Given along the object's own axes, in world units.
    Vec3 step;
    Vec3 expected;  // world displacement
};

void PrintTo(const OwnAxisCase& c, std::ostream* os) { *os << c.name; }

class RuntimeOwnAxes : public RuntimeWorld, public ::testing::WithParamInterface<OwnAxisCase> {};

TEST_P(RuntimeOwnAxes, MovingAlongOwnAxesFollowsTheWorldTurnButNotTheParentScale) {
    const OwnAxisCase& c = GetParam();
    GameObject* sky = world().create("sky");
    sky->localPosition = {-2, 0.5f, 0};
    sky->localEuler.z = c.parentTurn;
    sky->localScale = c.parentScale;
    GameObject* cloud = world().create("cloud", sky);
    cloud->localPosition = {1, 1, 0};
    cloud->localEuler.z = c.selfTurn;
    // Taken before the step, so the case compares displacements and the place of the parent drops
    // out.
    Vec3 before = cloud->position();
    cloud->translateOwn(c.step);
    expectAt(*cloud, before + c.expected, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, RuntimeOwnAxes,
    ::testing::Values(OwnAxisCase{"Unturned", 0, {1, 1, 1}, 0, {1, 0, 0}, {1, 0, 0}},
                      OwnAxisCase{"QuarterTurnRight", 0, {1, 1, 1}, 90, {1, 0, 0}, {0, 1, 0}},
                      OwnAxisCase{"QuarterTurnUp", 0, {1, 1, 1}, 90, {0, 1, 0}, {-1, 0, 0}},
                      OwnAxisCase{"TurnedByItsParent", 90, {1, 1, 1}, 0, {1, 0, 0}, {0, 1, 0}},
                      OwnAxisCase{"ParentScaleDoesNotStretchTheStep", 90, {2, 2, 1}, 0, {1, 0, 0}, {0, 1, 0}},
                      OwnAxisCase{"TurnsAddUp", 45, {1, 1, 1}, 45, {0.5f, 0, 0}, {0, 0.5f, 0}},
                      OwnAxisCase{"DepthIsUnturned", 0, {1, 1, 1}, 90, {0, 0, 1}, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<OwnAxisCase>& i) { return std::string(i.param.name); });

TEST_F(RuntimeWorld, AttachRefusesToMakeACycle) {
    GameObject* a = world().create("a");
    GameObject* b = world().create("b", a);
    // b already hangs below a, so this would close a loop. The call must leave both links as they
    // were, not half change them.
    a->attach(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

// --- random -----------------------------------------------------------------------------------

TEST_F(RuntimeWorld, RandomIntExcludesTheUpperBoundAndReachesEveryOtherValue) {
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        int v = rt.randomInt(56, 65);
        ASSERT_GE(v, 56);
        ASSERT_LT(v, 65);
        seen.insert(v);
    }
    // 56 to 64 are nine values. With 20000 draws an even generator practically cannot miss one, so
    // a smaller set means a value that is out of reach.
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_TRUE(seen.count(56));
    EXPECT_TRUE(seen.count(64));
}

TEST_F(RuntimeWorld, RandomFloatStaysBetweenBothEndsAndSpreadsToThem) {
    // Start on the wrong sides of the range, so that the first draw replaces both.
    float lo = 10, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = rt.randomFloat(2.65f, 4.25f);
        ASSERT_GE(v, 2.65f);
        ASSERT_LE(v, 4.25f);
        lo = std::min(lo, v), hi = std::max(hi, v);
    }
    // The range is 1.6 wide, so an even spread puts about 125 of the 20000 draws within 0.01 of
    // either end.
    EXPECT_LT(lo, 2.66f);
    EXPECT_GT(hi, 4.24f);
    // An empty range is allowed and gives back its one value exactly.
    EXPECT_EQ(rt.randomFloat(1.5f, 1.5f), 1.5f);
}

TEST_F(RuntimeWorld, SameSeedDrawsTheSameNumbers) {
    // Shares the registry, scenes and services with rt but not the generator: the draws below are
    // interleaved, and would differ if the two runtimes fed from one sequence.
    Runtime twin(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1);
    Runtime other(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 2);
    std::vector<int> a, b, c;
    for (int i = 0; i < 50; ++i) {
        a.push_back(rt.randomInt(0, 1000));
        b.push_back(twin.randomInt(0, 1000));
        c.push_back(other.randomInt(0, 1000));
    }
    EXPECT_EQ(a, b);
    // Guards against a seed that is ignored, in which case the check above would pass as well.
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace dy
