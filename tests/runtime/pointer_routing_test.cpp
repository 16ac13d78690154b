// Pointer events through the frame: which object takes a press, and when a release is a
// tap that runs the step wired to the tap button.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "runtime/controller.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"
#include "runtime/sprite.h"
#include "support/no_scenes.h"

namespace dy {
namespace {

constexpr double kDt = 1.0 / 60;

// Writes down the steps that run, in order, so a test can tell a step that ran twice or the wrong
// one from a single right one.
class Taps : public Controller {
    DY_COMPONENT(Taps)
public:
    // The names a tap button's step is matched against. A step missing from this list, such as the
    // Nope used below, must give an error line instead of a call.
    DY_STEPS(Taps, {"Duck", &Taps::Duck}, {"Other", &Taps::Other}, {"Ui", &Taps::Ui})
    void Duck() { runs.push_back("Duck"); }
    void Other() { runs.push_back("Other"); }
    void Ui() { runs.push_back("Ui"); }
    std::vector<std::string> runs;
};

// What a drag component sees of the finger.
class Finger : public Component {
    DY_COMPONENT(Finger)
public:
    void onPointerDown() override { ++downs; }
    void onPointerDrag() override { ++drags; }
    void onPointerUp() override { ++ups; }
    int downs = 0, drags = 0, ups = 0;
};

// Runs real frames on a world built in code, with no renderer and no scene file. The registry
// stays empty, as the components are added directly.
class PointerRouting : public ::testing::Test {
protected:
    PointerRouting() : rt(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1) {
        // Errors are gathered so that a tap wired to nothing can be told from a tap that missed:
        // neither runs a step, but the first must also report an error.
        rt.log.addSink([this](const LogLine& l) {
            if (l.level == LogLevel::error) errors.push_back(l.text);
        });
        // Tap buttons find their controller by the name of its object, so this name has to match
        // the target set on them. The world owns the component; taps just points at it.
        taps = rt.world.create("scene")->add<Taps>();
    }

    // An armed tap target: a sprite, a tap button wired to the scene and a 1 x 1 collider.
    GameObject* target(const std::string& name, Vec3 at, const std::string& step, int order = 0) {
        GameObject* o = rt.world.create(name);
        o->localPosition = at;
        // The sprite is there for its order, which decides between colliders that overlap.
        o->add<Sprite>()->order = order;
        auto* tb = o->add<TapButton>();
        tb->target = "scene";
        tb->step = step;
        // Left at its default of one unit a side around the object's position, so a tap 0.45 from
        // the middle hits and one at 0.55 misses.
        o->add<BoxCollider>();
        return o;
    }
    // One event in one frame, so a press and its release sent through here fall in different
    // frames.
    void frameWith(PointerAction a, float x, float y) {
        InputFrame in;
        // The last value says that x and y are world units and not screen pixels.
        in.pointer.push_back({a, x, y, true});
        rt.frame(kDt, in);
    }
    void frame() { rt.frame(kDt, {}); }
    void tap(float x, float y) {
        frameWith(PointerAction::down, x, y);
        frameWith(PointerAction::up, x, y);
    }

    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    // Declared after what its constructor is given, so that the registry, the scene list and the
    // services exist before it and are destroyed after it.
    Runtime rt;
    Taps* taps = nullptr;
    std::vector<std::string> errors;
};

// --- one target -------------------------------------------------------------------------------

struct TapCase {
    const char* name;
    // Applied to an armed duck before the tap. Left empty, the duck stays as it was made.
    std::function<void(GameObject& duck)> change;
    // Measured from the duck's position, not from the world's origin.
    Vec2 at;
    bool runs;
    // Zero unless a case says otherwise, so the other cases also demand that nothing is reported.
    size_t errorLines = 0;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter interface alone: the fixture already is a test, and TestWithParam would
// bring in that base a second time.
class PointerTap : public PointerRouting, public ::testing::WithParamInterface<TapCase> {};

TEST_P(PointerTap, OnlyAnArmedActiveTargetUnderTheFingerRunsItsStep) {
    const TapCase& c = GetParam();
    // Placed away from the origin, so that a hit test that forgets the object's position fails
    // even for a tap on the middle.
    GameObject* duck = target("duck1", {1, -1, 0}, "Duck");
    if (c.change) c.change(*duck);
    frame();
    tap(1 + c.at.x, -1 + c.at.y);
    frame();
    // Compared as a whole list: a tap that ran its step twice fails just as one that ran nothing.
    EXPECT_EQ(taps->runs, c.runs ? std::vector<std::string>{"Duck"} : std::vector<std::string>{});
    EXPECT_EQ(errors.size(), c.errorLines);
}

// The collider must follow its object's transform. At scale 3 its half width is 1.5, so a tap at
// 1.2 hits, where the plain half unit would miss. With the offset of 2 the tap has to land there,
// and the object's own origin no longer counts.
INSTANTIATE_TEST_SUITE_P(
    Targets, PointerTap,
    ::testing::Values(
        TapCase{"Armed", {}, {0, 0}, true},
        TapCase{"ArmedNearItsEdge", {}, {0.45f, -0.45f}, true},
        TapCase{"JustOutside", {}, {0.55f, 0}, false},
        TapCase{"Disarmed",
                [](GameObject& d) {
                    d.get<TapButton>()->enabled = false;
                    d.get<BoxCollider>()->enabled = false;
                },
                {0, 0}, false},
        TapCase{"TapButtonDisabled", [](GameObject& d) { d.get<TapButton>()->enabled = false; }, {0, 0}, false},
        TapCase{"ColliderDisabled", [](GameObject& d) { d.get<BoxCollider>()->enabled = false; }, {0, 0}, false},
        TapCase{"Inactive", [](GameObject& d) { d.setActive(false); }, {0, 0}, false},
        TapCase{"UnderAnInactiveParent",
                [](GameObject& d) {
                    // The duck itself stays active; it must be out of reach because the parent it
                    // is attached to is not.
                    GameObject* pen = d.world().create("pen");
                    d.attach(pen);
                    pen->setActive(false);
                },
                {0, 0}, false},
        TapCase{"OnTheColliderOffset", [](GameObject& d) { d.get<BoxCollider>()->offset = {2, 0, 0}; }, {2, 0}, true},
        TapCase{"OnTheOriginAwayFromTheOffset", [](GameObject& d) { d.get<BoxCollider>()->offset = {2, 0, 0}; },
                {0, 0}, false},
        TapCase{"ScaledUp", [](GameObject& d) { d.localScale = {3, 3, 1}; }, {1.2f, 0}, true},
        TapCase{"TurnedLongSide",
                [](GameObject& d) {
                    // Turned by 90 degrees, the 2 x 0.5 box reaches 1 unit up and 0.25 sideways:
                    // 0.9 above the middle is inside it.
                    d.get<BoxCollider>()->size = {2, 0.5f, 1};
                    d.localEuler.z = 90;
                },
                {0, 0.9f}, true},
        TapCase{"TurnedShortSide",
                [](GameObject& d) {
                    // The same box tapped 0.9 to the side, beyond the 0.25 it reaches once turned.
                    // A test that ignored the rotation would call this a hit.
                    d.get<BoxCollider>()->size = {2, 0.5f, 1};
                    d.localEuler.z = 90;
                },
                {0.9f, 0}, false},
        TapCase{"WiredToAMissingController", [](GameObject& d) { d.get<TapButton>()->target = "nobody"; }, {0, 0},
                false, 1},
        TapCase{"WiredToAnUnknownStep", [](GameObject& d) { d.get<TapButton>()->step = "Nope"; }, {0, 0}, false, 1}),
    [](const ::testing::TestParamInfo<TapCase>& i) { return std::string(i.param.name); });

// --- press and release --------------------------------------------------------------------

TEST_F(PointerRouting, ReleaseOverAnotherObjectIsNotATap) {
    target("duck1", {0, 0, 0}, "Duck");
    target("duck2", {3, 0, 0}, "Other");
    // Press on the first duck, release on the second: neither may run, as a tap needs both ends on
    // the same object.
    frameWith(PointerAction::down, 0, 0);
    frameWith(PointerAction::move, 3, 0);
    frameWith(PointerAction::up, 3, 0);
    frameWith(PointerAction::down, -3, 0);  // on nothing
    // The other way round: the release is on the duck, but the press was on nothing, so there is
    // no pressed object to tap.
    frameWith(PointerAction::up, 0, 0);
    frame();
    EXPECT_TRUE(taps->runs.empty());
}

TEST_F(PointerRouting, SlidingOffAndBackBeforeReleasingIsStillATap) {
    target("duck1", {0, 0, 0}, "Duck");
    frameWith(PointerAction::down, 0, 0);
    // Leaving the object does not cancel the press: what counts is where the finger was put down
    // and where it is lifted.
    frameWith(PointerAction::move, 3, 0);
    frameWith(PointerAction::move, 0.2f, 0);
    frameWith(PointerAction::up, 0.2f, 0);
    // Checked with no further frame, so the step must run within the frame that carries the
    // release.
    EXPECT_EQ(taps->runs, std::vector<std::string>{"Duck"});
}

TEST_F(PointerRouting, TargetDisarmedWhileTheFingerIsDownGivesNoTap) {
    GameObject* duck = target("duck1", {0, 0, 0}, "Duck");
    frameWith(PointerAction::down, 0, 0);
    // Switched off between the press and the release, so being armed at the press is not enough:
    // the state has to be looked at again when the finger lifts.
    duck->get<TapButton>()->enabled = false;
    duck->get<BoxCollider>()->enabled = false;
    frameWith(PointerAction::up, 0, 0);
    EXPECT_TRUE(taps->runs.empty());
}

TEST_F(PointerRouting, DownAndUpInOneFrameIsATap) {
    target("duck1", {0, 0, 0}, "Duck");
    // A quick touch can begin and end between two frames. The events have to be worked through in
    // order; looking at the final state alone would show a finger that is up and lose the tap.
    InputFrame in;
    in.pointer.push_back({PointerAction::down, 0, 0, true});
    in.pointer.push_back({PointerAction::up, 0, 0, true});
    rt.frame(kDt, in);
    EXPECT_EQ(taps->runs, std::vector<std::string>{"Duck"});
}

TEST_F(PointerRouting, PressedObjectGetsDownADragEveryHeldFrameAndUp) {
    GameObject* egg = target("egg1", {0, 0, 0}, "Duck");
    GameObject* other = target("egg2", {3, 0, 0}, "Other");
    auto* f = egg->add<Finger>();
    auto* g = other->add<Finger>();
    frame();
    frameWith(PointerAction::down, 0, 0);
    EXPECT_EQ(f->downs, 1);
    // Whether the frame of the press already counts as a drag is left open: the drags are counted
    // from here on.
    int atDown = f->drags;
    // The finger goes to 0, 0.5, 1, 1.5 and 2, which makes five drags, and the still frame after
    // them makes the sixth. The first of the moves stays where the press was, so a drag is given
    // per held frame and not per change of place.
    for (int i = 0; i < 5; ++i) frameWith(PointerAction::move, 0.5f * static_cast<float>(i), 0);
    frame();  // held without moving: still a drag
    EXPECT_EQ(f->drags, atDown + 6);
    EXPECT_EQ(rt.pointerWorld().x, 2.f);
    // Lifted over the second egg, which must hear nothing of it, and its step must not run either.
    frameWith(PointerAction::up, 3, 0);
    EXPECT_EQ(f->ups, 1);  // up goes to the pressed object even off it
    // Taken after the release, so the two empty frames below show that the drags have ended.
    int atUp = f->drags;
    frame();
    frame();
    EXPECT_EQ(f->drags, atUp);
    EXPECT_EQ(g->downs + g->drags + g->ups, 0);
    EXPECT_TRUE(taps->runs.empty());
}

// --- the topmost collider takes the press -------------------------------------------------

struct StackCase {
    const char* name;
    int orderFirst;
    // A smaller z is nearer the camera, so -1 lies in front of 0.
    float zFirst;
    int orderSecond;
    float zSecond;
    // Switches off the object that would win, so the press has to pass through to the one below.
    bool disarmTop;
    // The step that must run: Duck belongs to the first object and Other to the second.
    const char* expected;
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class PointerStack : public PointerRouting, public ::testing::WithParamInterface<StackCase> {};

TEST_P(PointerStack, TopmostArmedColliderTakesThePress) {
    const StackCase& c = GetParam();
    GameObject* first = target("first", {0, 0, c.zFirst}, "Duck", c.orderFirst);
    // Shifted by 0.3, so the first box covers x from -0.5 to 0.5 and this one from -0.2 to 0.8.
    // The tap at 0.1 lies in both, and the stacking alone decides.
    GameObject* second = target("second", {0.3f, 0, c.zSecond}, "Other", c.orderSecond);
    if (c.disarmTop) {
        // The top one is whichever is not expected to run, since the expected step is that of the
        // object underneath.
        GameObject* top = std::string(c.expected) == "Duck" ? second : first;
        top->get<TapButton>()->enabled = false;
        top->get<BoxCollider>()->enabled = false;
    }
    tap(0.1f, 0);
    EXPECT_EQ(taps->runs, std::vector<std::string>{c.expected});
}

// Sprite order is compared first, then nearness to the camera, then creation, the later object
// lying on top. HigherOrderBeatsNearerZ sets the first two against each other: order 10 at z 2
// wins over order 5 at z -2.
INSTANTIATE_TEST_SUITE_P(Stacks, PointerStack,
                         ::testing::Values(StackCase{"HigherOrderCreatedLater", 5, 0, 10, 0, false, "Other"},
                                           StackCase{"HigherOrderCreatedFirst", 10, 0, 5, 0, false, "Duck"},
                                           StackCase{"SameOrderNearerTheCamera", 5, 0, 5, -1, false, "Other"},
                                           StackCase{"SameOrderNearerTheCameraFirst", 5, -1, 5, 0, false, "Duck"},
                                           StackCase{"FullTieLaterCreatedIsOnTop", 5, 0, 5, 0, false, "Other"},
                                           StackCase{"HigherOrderBeatsNearerZ", 10, 2, 5, -2, false, "Duck"},
                                           StackCase{"DisarmedTopLetsTheOneBelowHaveIt", 5, 0, 10, 0, true, "Duck"}),
                         [](const ::testing::TestParamInfo<StackCase>& i) { return std::string(i.param.name); });

TEST_F(PointerRouting, ScreenSpaceButtonIsAboveTheWorld) {
    // Given a high order of 100, to show that no sprite order lifts a world object above a
    // screen-space button.
    target("duck1", {0, 0, 0}, "Duck", 100);
    GameObject* ui = rt.world.create("play");
    rt.world.setScreenSpace(*ui, true);
    ui->localPosition = {0, 0.5f, 0};
    auto* b = ui->add<UIButton>();
    b->target = "scene";
    b->step = "Ui";
    // Centred at y 0.5 with a height of 1, the button covers y from 0 to 1, and the duck covers
    // -0.5 to 0.5. A tap at 0.25 is on both, one at -0.25 on the duck alone.
    b->size = {2, 1};
    tap(0, 0.25f);  // on both
    EXPECT_EQ(taps->runs, std::vector<std::string>{"Ui"});
    taps->runs.clear();
    tap(0, -0.25f);  // on the duck alone
    EXPECT_EQ(taps->runs, std::vector<std::string>{"Duck"});
    taps->runs.clear();
    b->interactable = false;
    tap(0, 0.25f);
    // Asks just that the disabled button stays silent; whether the duck behind it gets the tap is
    // left open.
    EXPECT_EQ(std::count(taps->runs.begin(), taps->runs.end(), "Ui"), 0);
}

// --- a component added while the finger is down ----------------------------------------

TEST_F(PointerRouting, ComponentAddedDuringAPressWaitsForTheNextPress) {
    // A tool slides in under a finger that is already down on it; only then is it made
    // draggable. It must neither follow that finger nor take its release.
    GameObject* tool = target("shower", {0, 0, 0}, "Duck");
    // The collider stays enabled, so the finger does land on the tool, while its tap button takes
    // no part in the press.
    tool->get<TapButton>()->enabled = false;
    frameWith(PointerAction::down, 0, 0);
    // Added after the press has been handed out, so it has had no down. Drags or an up without one
    // would break a component that sets itself up when it is pressed.
    auto* f = tool->add<Finger>();
    for (int i = 0; i < 3; ++i) frameWith(PointerAction::move, 0.1f * static_cast<float>(i), 0);
    frameWith(PointerAction::up, 0.2f, 0);
    EXPECT_EQ(f->downs + f->drags + f->ups, 0);

    // A new press has to reach the component as usual: waiting must not shut it out for good.
    frameWith(PointerAction::down, 0, 0);
    frameWith(PointerAction::move, 0.1f, 0);
    frameWith(PointerAction::up, 0.1f, 0);
    EXPECT_EQ(f->downs, 1);
    // A lower bound, because the frame of the press may count as a drag besides the frame of the
    // move.
    EXPECT_GE(f->drags, 1);
    EXPECT_EQ(f->ups, 1);
}

// --- letterbox bars ---------------------------------------------------------------------------

// A screen that is not 16:9: the world view sits between bars that hide what is parked.
class Sized : public NullRenderer {
public:
    // Reports a fixed screen size, from which the place of the bars follows, and otherwise behaves
    // like the renderer that draws nothing.
    Sized(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }

private:
    int w_, h_;
};

struct BarCase {
    const char* name;
    int w, h;      // screen pixels
    Vec3 at;       // the target's place in the world
    Vec2 tapAt;    // in world units
    bool runs;
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class Letterboxed : public ::testing::Test {
protected:
    // The default is the 4:3 screen of the tests that take no parameter. The screen is declared
    // first because the runtime is given its address.
    explicit Letterboxed(int w = 1024, int h = 768)
        : screen(w, h), rt(Platform{&screen, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1) {
        taps = rt.world.create("scene")->add<Taps>();
    }
    // With the last argument false, x and y are screen pixels instead of world units.
    void frameWith(PointerAction a, float x, float y, bool inWorld = true) {
        InputFrame in;
        in.pointer.push_back({a, x, y, inWorld});
        rt.frame(kDt, in);
    }
    GameObject* target(Vec3 at) {
        GameObject* o = rt.world.create("next");
        o->localPosition = at;
        o->add<Sprite>();
        auto* tb = o->add<TapButton>();
        tb->target = "scene";
        tb->step = "Duck";
        o->add<BoxCollider>();
        return o;
    }
    Sized screen;
    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    Runtime rt;
    Taps* taps = nullptr;
};

class PointerLetterbox : public Letterboxed, public ::testing::WithParamInterface<BarCase> {
protected:
    // The parameter is already set when the fixture is built, so the screen can have the case's
    // size from the start.
    PointerLetterbox() : Letterboxed(GetParam().w, GetParam().h) {}
};

// At 1024 x 768 the view's 9.6 units fill the width, so its picture is 576 pixels high and a bar
// of 96 pixels, 0.9 units, lies above and below: y -3.4 is on the screen but past the picture's
// edge at -2.7. At 2400 x 1080 the picture is 1920 wide and the side bars take 1.2 units each, so
// x 5.4 is on a bar.
TEST_P(PointerLetterbox, OnlyAPressOnThePictureReachesTheWorld) {
    const BarCase& c = GetParam();
    target(c.at);
    frameWith(PointerAction::down, c.tapAt.x, c.tapAt.y);
    frameWith(PointerAction::up, c.tapAt.x, c.tapAt.y);
    EXPECT_EQ(taps->runs, c.runs ? std::vector<std::string>{"Duck"} : std::vector<std::string>{});
}

// The view is 9.6 x 5.4 units around the camera at the origin: x within 4.8, y within 2.7.
INSTANTIATE_TEST_SUITE_P(
    Screens, PointerLetterbox,
    ::testing::Values(BarCase{"FourByThreeParkedBelowInTheBottomBar", 1024, 768, {0, -3.4f, 0}, {0, -3.4f}, false},
                      BarCase{"FourByThreeOnThePicture", 1024, 768, {0, -2.2f, 0}, {0, -2.2f}, true},
                      BarCase{"FourByThreeHalfInViewTappedOnThePicture", 1024, 768, {0, -2.9f, 0}, {0, -2.6f}, true},
                      BarCase{"FourByThreeHalfInViewTappedOnTheBar", 1024, 768, {0, -2.9f, 0}, {0, -3.1f}, false},
                      BarCase{"WideParkedRightInTheSideBar", 2400, 1080, {5.4f, 0, 0}, {5.4f, 0}, false},
                      BarCase{"WideOnThePicture", 2400, 1080, {4.2f, 0, 0}, {4.2f, 0}, true},
                      BarCase{"SixteenByNineHasNoBars", 1280, 720, {4.5f, -2.5f, 0}, {4.5f, -2.5f}, true}),
    [](const ::testing::TestParamInfo<BarCase>& i) { return std::string(i.param.name); });

TEST_F(Letterboxed, ScreenPixelsOnABarAreIgnoredLikeWorldPoints) {
    // Pixel row 740 is 356 below the middle, which at 106.67 pixels a unit is y -3.34. That is
    // inside this target, which reaches from -3.9 to -2.9, so without the bar the press would hit.
    target({0, -3.4f, 0});
    // 1024 x 768: the picture is 1024 x 576 from y 96; the bottom bar starts at 672.
    frameWith(PointerAction::down, 512, 740, false);
    frameWith(PointerAction::up, 512, 740, false);
    EXPECT_TRUE(taps->runs.empty());
    EXPECT_FALSE(rt.pointerHeld());
}

TEST_F(Letterboxed, AFingerSlidOntoABarIsHeldAtTheEdgeAndItsReleaseIsNoTap) {
    // Covers y from -3.4 to -2.4 and so straddles the picture's edge at -2.7, with room to press
    // it on the picture and to slide onto the bar without leaving it.
    GameObject* o = target({0, -2.9f, 0});
    auto* f = o->add<Finger>();
    frameWith(PointerAction::down, 0, -2.6f);
    frameWith(PointerAction::move, 0, -3.3f);
    // Held at the edge of the view, not at the -3.3 the finger really reached, so a dragged object
    // cannot be pulled under the bar and lost.
    EXPECT_NEAR(rt.pointerWorld().y, -2.7f, 1e-4f);
    EXPECT_GE(f->drags, 1);
    // Both -3.1 and the edge at -2.7 lie on the target, so the tap is not refused for missing it:
    // being lifted on the bar is what rules it out.
    frameWith(PointerAction::up, 0, -3.1f);
    EXPECT_EQ(f->ups, 1);  // a drag still ends
    EXPECT_TRUE(taps->runs.empty());
}

}  // namespace
}  // namespace dy
