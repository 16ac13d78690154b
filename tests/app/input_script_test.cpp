// Scripted input: reading a script, its error messages, and feeding it into frames.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "platform/headless/headless_platform.h"
#include "runtime/controller.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"
#include "runtime/sprite.h"
#include "support/no_scenes.h"

namespace dy {
namespace {

using Kind = InputScript::Action::Kind;

TEST(InputScript, GoodScriptGivesItsActionsInOrder) {
    InputScript s;
    auto err = s.parse(
        "# the trap scene\n"
        "\n"
        "0.5 tap duck1\n"
        "1 down 1.5 -2\n"
        "  1.25 move 2 -2.25\n"
        "1.5 up\n"
        "2 key back\n"
        "3 tap Main Camera\n"
        "3 tap duck2\r\n"
        "4\tup\r\n"
        "5 grab shower\n"
        "5 drag -0.5 1.25 0.75\n",
        "s.txt");
    ASSERT_EQ(err, std::nullopt) << *err;
    const auto& a = s.actions();
    ASSERT_EQ(a.size(), 10u);
    struct Want {
        double time;
        Kind kind;
        float x, y;
        const char* name;
    };
    const Want want[] = {{0.5, Kind::tap, 0, 0, "duck1"},       {1, Kind::down, 1.5f, -2, ""},
                         {1.25, Kind::move, 2, -2.25f, ""},     {1.5, Kind::up, 0, 0, ""},
                         {2, Kind::back, 0, 0, ""},             {3, Kind::tap, 0, 0, "Main Camera"},
                         {3, Kind::tap, 0, 0, "duck2"},         {4, Kind::up, 0, 0, ""},
                         {5, Kind::grab, 0, 0, "shower"},       {5, Kind::drag, -0.5f, 1.25f, ""}};
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("action " + std::to_string(i));
        EXPECT_EQ(a[i].time, want[i].time);
        EXPECT_EQ(a[i].kind, want[i].kind);
        EXPECT_EQ(a[i].x, want[i].x);
        EXPECT_EQ(a[i].y, want[i].y);
        EXPECT_EQ(a[i].name, want[i].name);
    }
    EXPECT_EQ(a[9].seconds, 0.75);
}

struct BadScript {
    const char* name;
    const char* text;
    const char* message;
};

void PrintTo(const BadScript& b, std::ostream* os) { *os << b.name; }

class InputScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(InputScriptErrors, BadLineIsNamedByFileAndLine) {
    InputScript s;
    auto err = s.parse(GetParam().text, "play.txt");
    ASSERT_TRUE(err.has_value()) << "accepted";
    EXPECT_EQ(*err, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptErrors,
    ::testing::Values(
        BadScript{"NoTime", "tap duck1", "play.txt:1: expected a time in seconds first"},
        BadScript{"NegativeTime", "-1 tap duck1", "play.txt:1: time must not be negative"},
        BadScript{"TimeGoesBack", "2 up\n1 up", "play.txt:2: times must not go backwards"},
        BadScript{"NoAction", "1", "play.txt:1: expected tap, grab, down, move, drag, up or key"},
        BadScript{"GrabWithoutName", "1 grab", "play.txt:1: grab needs an object name"},
        BadScript{"DragWithoutTime", "1 drag 1 2", "play.txt:1: drag needs X Y in world units and SECONDS"},
        BadScript{"DragBackInTime", "1 drag 1 2 -1", "play.txt:1: drag needs SECONDS of 0 or more"},
        BadScript{"DragWithExtra", "1 drag 1 2 3 4", "play.txt:1: unexpected \"4\""},
        BadScript{"TapWithoutName", "1 tap", "play.txt:1: tap needs an object name"},
        BadScript{"TapWithBlanksOnly", "1 tap   ", "play.txt:1: tap needs an object name"},
        BadScript{"DownWithOneNumber", "1 down 1", "play.txt:1: down needs X Y in world units"},
        BadScript{"MoveWithWords", "1 move a b", "play.txt:1: move needs X Y in world units"},
        BadScript{"OtherKey", "1 key home", "play.txt:1: the only key is \"back\""},
        BadScript{"KeyWithoutName", "1 key", "play.txt:1: the only key is \"back\""},
        BadScript{"UnknownAction", "1 jump", "play.txt:1: unknown action \"jump\""},
        BadScript{"UpWithExtra", "1 up now", "play.txt:1: unexpected \"now\""},
        BadScript{"DownWithThreeNumbers", "1 down 1 2 3", "play.txt:1: unexpected \"3\""},
        BadScript{"LineNumbersCountCommentsAndBlanks", "# start\n\n0.5 tap duck1\n1 jump",
                  "play.txt:4: unknown action \"jump\""}),
    [](const ::testing::TestParamInfo<BadScript>& i) { return std::string(i.param.name); });

TEST(InputScript, MissingFileCannotBeOpened) {
    InputScript s;
    EXPECT_EQ(s.load("/nonexistent/duckyard/play.txt"), "/nonexistent/duckyard/play.txt: cannot open");
}

// --- feeding frames ---------------------------------------------------------------------------

class Taps : public Controller {
    DY_COMPONENT(Taps)
public:
    DY_STEPS(Taps, {"Duck", &Taps::Duck})
    void Duck() { times.push_back(rt().time()); }
    std::vector<double> times;
};

class InputScriptFeed : public ::testing::Test {
protected:
    InputScriptFeed() : rt(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1) {
        rt.log.addSink([this](const LogLine& l) {
            if (l.level == LogLevel::error) errors.push_back(l.text);
        });
        taps = rt.world.create("scene")->add<Taps>();
        GameObject* duck = rt.world.create("duck1");
        duck->localPosition = {2, -1, 0};
        auto* tb = duck->add<TapButton>();
        tb->target = "scene";
        tb->step = "Duck";
        // The collider sits off the object's origin: the tap must land on it.
        auto* c = duck->add<BoxCollider>();
        c->offset = {1, 0, 0};
        c->size = {0.5f, 0.5f, 1};
    }
    void play(InputScript& s, double until) {
        while (rt.time() < until - 1e-9) {
            InputFrame in;
            s.feed(rt, in);
            rt.frame(1.0 / 60, in);
        }
    }

    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    Runtime rt;
    Taps* taps = nullptr;
    std::vector<std::string> errors;
};

TEST_F(InputScriptFeed, TapPressesTheObjectsColliderAndReleasesInTheNextFrame) {
    InputScript s;
    ASSERT_EQ(s.parse("0.5 tap duck1\n", "s.txt"), std::nullopt);
    play(s, 0.5);
    EXPECT_TRUE(rt.pointerHeld());  // pressed in the frame that reached 0.5 s
    EXPECT_TRUE(taps->times.empty());
    EXPECT_FALSE(s.done());
    play(s, 1);
    ASSERT_EQ(taps->times.size(), 1u);
    EXPECT_NEAR(taps->times[0], 0.5 + 1.0 / 60, 1e-9);
    EXPECT_TRUE(s.done());
    EXPECT_TRUE(errors.empty());
}

TEST_F(InputScriptFeed, DownMoveUpDriveThePointerInWorldUnits) {
    InputScript s;
    ASSERT_EQ(s.parse("0.1 down 3 -1\n0.2 move 0 0\n0.3 move 3 -1\n0.4 up\n", "s.txt"), std::nullopt);
    play(s, 0.15);
    EXPECT_TRUE(rt.pointerHeld());
    EXPECT_NEAR(rt.pointerWorld().x, 3, 1e-5);
    play(s, 0.25);
    EXPECT_NEAR(rt.pointerWorld().x, 0, 1e-5);
    play(s, 1);
    EXPECT_FALSE(rt.pointerHeld());
    EXPECT_EQ(taps->times.size(), 1u);  // released back over the collider it went down on
    EXPECT_TRUE(s.done());
}

TEST_F(InputScriptFeed, GrabHoldsAndDragGlidesTheFingerToItsPointInItsTime) {
    InputScript s;
    ASSERT_EQ(s.parse("0.1 grab duck1\n0.2 drag 4.5 -1 0.5\n1 up\n", "s.txt"), std::nullopt);
    play(s, 0.15);
    EXPECT_TRUE(rt.pointerHeld());
    EXPECT_NEAR(rt.pointerWorld().x, 3, 1e-5);  // on the collider, off the object's origin
    play(s, 0.45);
    EXPECT_TRUE(rt.pointerHeld());
    // Half way through the glide, half way along it.
    EXPECT_NEAR(rt.pointerWorld().x, 3.75f, 1.5 / 0.5 / 60 + 1e-4);
    play(s, 0.72);
    EXPECT_NEAR(rt.pointerWorld().x, 4.5f, 1e-4);
    EXPECT_NEAR(rt.pointerWorld().y, -1, 1e-4);
    play(s, 1.1);
    EXPECT_FALSE(rt.pointerHeld());
    EXPECT_TRUE(taps->times.empty());  // let go away from the duck: no tap
    EXPECT_TRUE(s.done());
}

TEST_F(InputScriptFeed, TapOnAMissingObjectIsLoggedAndTheScriptGoesOn) {
    InputScript s;
    ASSERT_EQ(s.parse("0.1 tap goose\n0.2 tap duck1\n0.3 key back\n", "s.txt"), std::nullopt);
    bool backSeen = false;
    while (rt.time() < 1) {
        InputFrame in;
        s.feed(rt, in);
        backSeen = backSeen || in.backReleased;
        rt.frame(1.0 / 60, in);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("goose"), std::string::npos) << errors[0];
    EXPECT_EQ(taps->times.size(), 1u);
    EXPECT_TRUE(backSeen);
}

}  // namespace
}  // namespace dy
