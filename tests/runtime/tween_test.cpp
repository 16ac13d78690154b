// Move, rotate and scale tweens: timing, folding, conflicts, loops, pause and stop; and
// the easing curves they run on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "runtime/controller.h"
#include "runtime/easing.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"
#include "runtime/sprite.h"
#include "support/no_scenes.h"

namespace dy {
namespace {

// Frame step used by most tests here. Expected times such as 0.5 s or 2.9 s are whole multiples of
// it (30 and 174 frames), so a sample lands on a frame and not between two.
constexpr double kDt = 1.0 / 60;

// Stands in for a scene controller: notes which step ran and when.
class Recorder : public Controller {
    DY_COMPONENT(Recorder)
public:
    // Binds each step name to its method. The tests put these names into a request's completion,
    // so renaming one here turns that completion into an unknown step.
    DY_STEPS(Recorder, {"A", &Recorder::A}, {"B", &Recorder::B}, {"C", &Recorder::C}, {"Done", &Recorder::Done})
    void A() { note("A"); }
    void B() { note("B"); }
    void C() { note("C"); }
    void Done() { note("Done"); }

    // Adds the comparison result as 0 or 1 for each entry, so a step that ran twice counts as 2.
    // That lets tests tell "once" from "at least once".
    int count(const std::string& s) const {
        int n = 0;
        for (auto& r : runs) n += r.first == s;
        return n;
    }
    // Gives the time of the first run only; later runs of the same step show up in count(). The -1
    // for a step that never ran lies outside any expected time, so a comparison with it fails
    // cleanly.
    double timeOf(const std::string& s) const {
        for (auto& r : runs)
            if (r.first == s) return r.second;
        return -1;
    }
    // Step name and runtime clock, in the order the steps ran.
    std::vector<std::pair<std::string, double>> runs;

private:
    // Reads the runtime's clock while the step is running, so the entry carries the time of the
    // frame that ended the tween.
    void note(const std::string& s) { runs.push_back({s, rt().time()}); }
};

// Asks for the same timed move in every frame, the way a menu does from its update.
class Repeater : public Controller {
    DY_COMPONENT(Repeater)
public:
    DY_STEPS(Repeater, {"Arrived", &Repeater::Arrived})
    bool wantsUpdate() const override { return true; }
    // The request is handed over when the statement ends, so the count taken on the next line
    // already includes it. If repeats piled up instead of being recognised, maxTweens would rise
    // above 1.
    void update() override {
        if (!on) return;
        // Set once, at the first request; the test measures the 3 s from here and not from later
        // repeats.
        if (firstRequest < 0) firstRequest = rt().time();
        move("o").to(3, 1).time(3).ease(curve).then("Arrived");
        maxTweens = std::max(maxTweens, rt().tweens.count());
    }
    // Switching off matters: the finished move is no longer there to absorb a repeat, so the next
    // update would otherwise ask for a new one and could arrive again.
    void Arrived() {
        arrivals.push_back(rt().time());
        on = false;
    }
    Ease curve = Ease::linear;
    bool on = true;
    // Negative means no request has been made yet, since the runtime clock starts at zero and runs
    // forward.
    double firstRequest = -1;
    size_t maxTweens = 0;
    std::vector<double> arrivals;
};

// A chain of steps, each moving the same object on and naming the next.
class Chain : public Controller {
    DY_COMPONENT(Chain)
public:
    // Leg1 names Leg2 and Leg2 names End, so the chain advances only through tween completions.
    // The test calls Leg1 itself to set it off.
    DY_STEPS(Chain, {"Leg1", &Chain::Leg1}, {"Leg2", &Chain::Leg2}, {"End", &Chain::End})
    void Leg1() { move("o").x(1).time(1).then("Leg2"); }
    // Runs as the completion of the first move and asks for another move of the same object, so
    // the ending tween must not swallow or block the new one. The empty name on the rotation means
    // that no step follows it.
    void Leg2() {
        legTimes.push_back(rt().time());
        move("o").x(3).time(1).then("End");
        rotate("o").z(90).time(0.5f).then("");
    }
    void End() { legTimes.push_back(rt().time()); }
    std::vector<double> legTimes;
};

// A step that asks for a move of "o" but needs a missing object to say where to.
class Meddler : public Controller {
    DY_COMPONENT(Meddler)
public:
    // move("o") is evaluated before the argument of x(), so a request already exists when find()
    // fails. The step stops there, before time() and then() are reached.
    DY_STEPS(Meddler, {"Interrupt", &Meddler::Interrupt})
    void Interrupt() { move("o").x(find("missing").localPosition.x).time(1).then("Done"); }
};

// Like the game's effect components: starts an endless swing once, when it starts.
class Swing : public Component {
    DY_COMPONENT(Swing)
public:
    // Sets neither a completion nor a completion target, and the request refers to the object, not
    // to this component. The swing therefore does not depend on the component staying alive: 1 s
    // out to 30 degrees, 1 s back, without end.
    void start() override {
        TweenRequest r;
        r.target = gameObject().handle();
        r.kind = TweenKind::rotate;
        r.z = 30;
        r.time = 1;
        r.loop = TweenLoop::pingPong;
        rt().tweens.start(r);
    }
};

// Shared world for the tests: "ctl" carries the Recorder that receives completions, and "o" is the
// object being tweened. Each test gets a fresh fixture, so clocks, handles and recorded steps
// start over.
class RuntimeTween : public ::testing::Test {
protected:
    // The built-in components are registered before any object is created, as the tests later add
    // components such as UIImage to objects in this world.
    RuntimeTween() : rt(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1) {
        reg.addBuiltins();
        // Keeps error lines only. Tests then assert on this list, either that it is empty or that
        // it holds exactly the one message they provoke.
        rt.log.addSink([this](const LogLine& l) {
            if (l.level == LogLevel::error) errors.push_back(l.text);
        });
        ctl = rt.world.create("ctl");
        rec = ctl->add<Recorder>();
        o = rt.world.create("o");
    }

    // Fills in what nearly all requests share. Completion steps are looked up on ctl, so a test
    // has only to name one of the Recorder's steps; without a name, nothing runs at the end.
    TweenRequest request(GameObject* target, TweenKind kind) const {
        TweenRequest r;
        r.target = target->handle();
        r.kind = kind;
        r.completionTarget = ctl->handle();
        return r;
    }
    // Steps whole frames and stops at the first one that has reached t. The 1e-9 absorbs rounding
    // from adding 1/60 repeatedly: 30 frames may sum to a hair under 0.5, which must not cost a
    // 31st frame. A time already passed runs no frame.
    void runUntil(double t) {
        while (rt.time() < t - 1e-9) rt.frame(kDt, {});
    }
    // The first frame whose time has reached t.
    static double frameAt(double t) { return std::ceil(t / kDt - 1e-6) * kDt; }

    // Order matters: members are built from top to bottom, and rt's constructor is given reg,
    // scenes and svc, so these must be declared before it. They are also destroyed after it.
    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    Runtime rt;
    GameObject* ctl = nullptr;
    Recorder* rec = nullptr;
    GameObject* o = nullptr;
    std::vector<std::string> errors;
};

// Rotation is read as the raw Euler value, not reduced to one turn, so a result of 720 can be told
// from 0. Position is the world position, which equals the local one for the parentless object
// these cases use.
Vec3 valueOf(const GameObject& g, TweenKind k) {
    switch (k) {
        case TweenKind::move: return g.position();
        case TweenKind::rotate: return g.localEuler;
        case TweenKind::scale: return g.localScale;
    }
    return {};
}

// Checks the axes one by one, so a failure names the axis that is off. The caller picks the
// tolerance: loose halfway through a run, tighter at its end.
void expectNear(Vec3 got, Vec3 want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// --- one request from start to end --------------------------------------------------------

struct EndCase {
    // Becomes part of the test's name, so it must be unique within the suite and made of letters,
    // digits or underscores.
    const char* name;
    TweenKind kind;
    Vec3 start;
    // An axis left empty is not part of the request and must keep its start value.
    std::optional<float> x, y, z;
    // Used instead of the single axes; sets all three at once.
    std::optional<Vec3> position;
    float time;
    // When set, the duration follows from the distance and the time field is ignored, as the
    // SpeedWinsOverTime case shows with a time of 5 that has no effect.
    std::optional<float> speed;
    float delay;
    Ease ease;
    // Tells a curve from a straight run: with easeInQuad a move from 0 to 2 is at 2 * 0.25 = 0.5
    // here, where a linear one would be at 1.
    Vec3 mid;         // halfway through the run (after the delay)
    Vec3 end;
    double duration;  // of the run, without the delay
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RuntimeTweenEnd : public RuntimeTween, public ::testing::WithParamInterface<EndCase> {};

// Sets the start value, starts the request and samples it in the delay, halfway and after the end.
// With a delay of 0.5 and a run of 1 the samples fall at 0.25, 1.0 and 2.0 s, and the completion
// is due at 1.5 s.
TEST_P(RuntimeTweenEnd, ReachesItsEndValueAfterItsDurationAndRunsTheCompletionOnce) {
    const EndCase& c = GetParam();
    switch (c.kind) {
        case TweenKind::move: o->localPosition = c.start; break;
        case TweenKind::rotate: o->localEuler = c.start; break;
        case TweenKind::scale: o->localScale = c.start; break;
    }
    TweenRequest r = request(o, c.kind);
    r.x = c.x, r.y = c.y, r.z = c.z, r.position = c.position;
    r.time = c.time, r.speed = c.speed, r.delay = c.delay, r.ease = c.ease;
    r.completion = "Done";
    rt.tweens.start(r);

    // Half the delay is well inside the waiting time, so any movement seen here means the tween
    // did not wait.
    if (c.delay > 0) {
        runUntil(c.delay * 0.5);
        expectNear(valueOf(*o, c.kind), c.start, 1e-5f, "waits out its delay at the start value");
    }
    runUntil(c.delay + c.duration / 2);
    expectNear(valueOf(*o, c.kind), c.mid, 1e-3f, "halfway");
    EXPECT_EQ(rec->count("Done"), 0);

    // Runs half a second beyond the end, so that an overshoot, a second completion or a tween left
    // in the list would show.
    runUntil(c.delay + c.duration + 0.5);
    expectNear(valueOf(*o, c.kind), c.end, 1e-4f, "at the end");
    ASSERT_EQ(rec->count("Done"), 1);
    // A completion can run only in a frame, so the expected time is rounded up to the next frame
    // boundary.
    EXPECT_NEAR(rec->timeOf("Done"), frameAt(c.delay + c.duration), 1e-6);
    EXPECT_EQ(rt.tweens.count(), 0u);
    EXPECT_TRUE(errors.empty());
}

// Durations of speed cases are distance over speed: 1.8 / 0.9 = 2 s, and for (0, 3, 4) a length of
// 5 / 2.5 = 2 s. For rotation the distance is the folded turn: from 350 to 10 the target becomes
// 370, so 20 degrees at 10 a second take 2 s. A start of 370 is first taken as 10, so going to 0
// passes 5 halfway.
INSTANTIATE_TEST_SUITE_P(
    Requests, RuntimeTweenEnd,
    ::testing::Values(
        EndCase{"MoveXYKeepsZ", TweenKind::move, {1, 2, 3}, 4.f, -1.f, {}, {}, 0.5f, {}, 0, Ease::linear,
                {2.5f, 0.5f, 3}, {4, -1, 3}, 0.5},
        EndCase{"MovePositionSetsAllThree", TweenKind::move, {0, 0, 0}, {}, {}, {}, Vec3{1, 2, 3}, 1, {}, 0,
                Ease::linear, {0.5f, 1, 1.5f}, {1, 2, 3}, 1},
        EndCase{"SpeedPointNineOverOnePointEightLastsTwoSeconds", TweenKind::move, {0, 0, 0}, 1.8f, {}, {}, {}, 0,
                0.9f, 0, Ease::linear, {0.9f, 0, 0}, {1.8f, 0, 0}, 2},
        EndCase{"SameSpeedFromANearerPointLastsLess", TweenKind::move, {0.9f, 0, 0}, 1.8f, {}, {}, {}, 0, 0.9f, 0,
                Ease::linear, {1.35f, 0, 0}, {1.8f, 0, 0}, 1},
        EndCase{"SpeedWinsOverTime", TweenKind::move, {0, 0, 0}, 1.8f, {}, {}, {}, 5, 0.9f, 0, Ease::linear,
                {0.9f, 0, 0}, {1.8f, 0, 0}, 2},
        EndCase{"SpeedCountsTheDistanceOverAllThreeAxes", TweenKind::move, {0, 0, 0}, {}, {}, {}, Vec3{0, 3, 4}, 0,
                2.5f, 0, Ease::linear, {0, 1.5f, 2}, {0, 3, 4}, 2},
        EndCase{"DelayIsWaitedBeforeTheStartValuesAreTaken", TweenKind::move, {0, 0, 0}, 1.f, {}, {}, {}, 1, {}, 0.5f,
                Ease::linear, {0.5f, 0, 0}, {1, 0, 0}, 1},
        EndCase{"EaseShapesTheWay", TweenKind::move, {0, 0, 0}, 2.f, {}, {}, {}, 1, {}, 0, Ease::easeInQuad,
                {0.5f, 0, 0}, {2, 0, 0}, 1},
        EndCase{"ScaleXYKeepsZ", TweenKind::scale, {1, 1, 0.5f}, 2.f, 3.f, {}, {}, 1, {}, 0, Ease::linear,
                {1.5f, 2, 0.5f}, {2, 3, 0.5f}, 1},
        EndCase{"RotateToMinus1080FromRestIsTwoTurnsClockwise", TweenKind::rotate, {0, 0, 0}, {}, {}, -1080.f, {}, 1,
                {}, 0, Ease::linear, {0, 0, -360}, {0, 0, -720}, 1},
        EndCase{"RotateTo1080FromRestIsTwoTurns", TweenKind::rotate, {0, 0, 0}, {}, {}, 1080.f, {}, 1, {}, 0,
                Ease::linear, {0, 0, 360}, {0, 0, 720}, 1},
        EndCase{"RotateToMinus65FromRestTurnsMinus65", TweenKind::rotate, {0, 0, 0}, {}, {}, -65.f, {}, 1, {}, 0,
                Ease::linear, {0, 0, -32.5f}, {0, 0, -65}, 1},
        EndCase{"RotateTo10From350TurnsPlus20", TweenKind::rotate, {0, 0, 350}, {}, {}, 10.f, {}, 1, {}, 0,
                Ease::linear, {0, 0, 360}, {0, 0, 370}, 1},
        EndCase{"RotateBySpeedTimesTheFoldedTurn", TweenKind::rotate, {0, 0, 350}, {}, {}, 10.f, {}, 0, 10.f, 0,
                Ease::linear, {0, 0, 360}, {0, 0, 370}, 2},
        EndCase{"RotateStartAngleIsTakenIn0To360", TweenKind::rotate, {0, 0, 370}, {}, {}, 0.f, {}, 1, {}, 0,
                Ease::linear, {0, 0, 5}, {0, 0, 0}, 1}),
    [](const ::testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

// Folding shifts the target by one full turn at most, when it lies more than 180 degrees from the
// start. That keeps extra turns: -1080 from 0 becomes -720, not 0.
TEST(RuntimeTweenFold, FoldsOnceTowardsTheShortSide) {
    struct Case {
        float target, start, folded;
    };
    // Exactly 180 either way stays as it is, while 190 from 0 is past the limit and becomes -170.
    // From 10, a target of 350 is 340 away and becomes -10, a turn of 20 backwards.
    for (Case c : {Case{-1080, 0, -720}, Case{1080, 0, 720}, Case{-65, 0, -65}, Case{10, 350, 370},
                   Case{350, 10, -10}, Case{180, 0, 180}, Case{-180, 0, -180}, Case{190, 0, -170}})
        EXPECT_FLOAT_EQ(foldAngle(c.target, c.start), c.folded) << c.target << " from " << c.start;
    // The result lies from 0 up to but not including 360: whole turns of either sign give 0, -30
    // gives 330, and 359.5 is left alone.
    for (auto [a, n] : {std::pair{370.f, 10.f}, {-30.f, 330.f}, {720.f, 0.f}, {-720.f, 0.f}, {359.5f, 359.5f}})
        EXPECT_FLOAT_EQ(normalizeAngle(a), n) << a;
}

// --- conflicts --------------------------------------------------------------------------------

struct Curve {
    Ease ease;
};
void PrintTo(const Curve& c, std::ostream* os) { *os << easeName(c.ease); }

class RuntimeTweenRepeat : public RuntimeTween, public ::testing::WithParamInterface<Curve> {};

// If each repeat replaced the running move, it would start over from the current place with a full
// 3 s to go, so the object would creep and never arrive on time. Matching the curve at six moments
// and arriving at t0 + 3 rules that out.
TEST_P(RuntimeTweenRepeat, SameRequestInEveryFrameKeepsOneTweenAtAnEvenPace) {
    o->localPosition = {0, 1, 0};
    auto* rep = rt.world.create("menu")->add<Repeater>();
    rep->curve = GetParam().ease;
    rt.frame(kDt, {});  // starts the repeater
    rt.frame(kDt, {});  // its first request
    double t0 = rep->firstRequest;
    // Guards the samples below: with firstRequest still at -1 they would be measured from a
    // request that was never made.
    ASSERT_GT(t0, 0);
    for (double t : {0.5, 1.0, 1.5, 2.0, 2.5, 2.9}) {
        runUntil(t0 + t);
        // Uses the clock of the frame reached rather than t, so the expected value belongs to
        // exactly the frame being looked at. Linear at t0 + 1.5 gives 3 * 0.5 = 1.5.
        EXPECT_NEAR(o->position().x, 3 * ease(GetParam().ease, static_cast<float>((rt.time() - t0) / 3)), 1e-3)
            << "at " << t << " s";
    }
    // A second past the arrival gives a wrongly repeated request time to show itself as a second
    // arrival.
    runUntil(t0 + 4);
    ASSERT_EQ(rep->arrivals.size(), 1u);
    EXPECT_NEAR(rep->arrivals[0], t0 + 3, 1e-6);
    EXPECT_EQ(rep->maxTweens, 1u);
    EXPECT_FLOAT_EQ(o->position().x, 3);
}

INSTANTIATE_TEST_SUITE_P(Eases, RuntimeTweenRepeat, ::testing::Values(Curve{Ease::linear}, Curve{Ease::easeInOutQuad}),
                         [](const ::testing::TestParamInfo<Curve>& i) { return std::string(easeName(i.param.ease)); });

struct ReplaceCase {
    const char* name;
    float delay;  // of the second request, made at 1 s into a 3 s move from 0 to 3
    // The values follow from where the object is when the second request takes over, not from the
    // start of the first move.
    std::vector<std::pair<double, float>> samples;  // time, x
    // Request time plus delay plus the 1 s run: 1 + 0 + 1 = 2, or 1 + 1 + 1 = 3.
    double secondDone;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class RuntimeTweenReplace : public RuntimeTween, public ::testing::WithParamInterface<ReplaceCase> {};

// At 1 s the first move has reached 1. Without a delay the second goes from 1 to -1, passing 0 at
// 1.5 s. With a delay of 1 s the first carries on to 2, and the second then covers 2 to -1,
// passing 0.5 at 2.5 s.
TEST_P(RuntimeTweenReplace, ADifferentRequestReplacesTheRunningMoveAndItsCompletionNeverRuns) {
    TweenRequest first = request(o, TweenKind::move);
    first.x = 3, first.time = 3, first.completion = "A";
    rt.tweens.start(first);
    runUntil(1);
    TweenRequest second = request(o, TweenKind::move);
    second.x = -1, second.time = 1, second.delay = GetParam().delay, second.completion = "B";
    rt.tweens.start(second);
    for (auto [t, x] : GetParam().samples) {
        runUntil(t);
        EXPECT_NEAR(o->position().x, x, 1e-3) << "at " << t << " s";
    }
    // Well past 3 s, when the first move would have ended, so a completion that was merely late
    // would be caught too.
    runUntil(6);
    EXPECT_EQ(rec->count("A"), 0);
    ASSERT_EQ(rec->count("B"), 1);
    EXPECT_NEAR(rec->timeOf("B"), GetParam().secondDone, 1e-6);
    EXPECT_FLOAT_EQ(o->position().x, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RuntimeTweenReplace,
    ::testing::Values(ReplaceCase{"AtOnce", 0, {{1.5, 0.f}, {2.0, -1.f}}, 2.0},
                      // The running move goes on until the new one is past its delay.
                      ReplaceCase{"AfterItsDelay", 1, {{1.5, 1.5f}, {2.0, 2.f}, {2.5, 0.5f}}, 3.0}),
    [](const ::testing::TestParamInfo<ReplaceCase>& i) { return std::string(i.param.name); });

// The first request runs from 0.5 to 3.5 s, so x is t - 0.5 throughout. The repeat made at 1.5 s
// comes due at 2.0 s; had it replaced its twin, the end would slip to 5.0 s.
TEST_F(RuntimeTween, IdenticalDelayedRequestIsDroppedWhenItsDelayEndsOnTheSameTween) {
    TweenRequest r = request(o, TweenKind::move);
    r.x = 3, r.time = 3, r.delay = 0.5f, r.completion = "A";
    rt.tweens.start(r);
    runUntil(1.5);
    rt.tweens.start(r);  // waits its 0.5 s, then meets its own twin running
    for (double t : {2.0, 2.5, 3.0}) {
        runUntil(t);
        EXPECT_NEAR(o->position().x, t - 0.5, 1e-3) << "at " << t << " s";
    }
    // Past 5.0 s, so a repeat that was wrongly kept would have run its own completion by now and
    // the count would be 2.
    runUntil(6);
    ASSERT_EQ(rec->count("A"), 1);
    EXPECT_NEAR(rec->timeOf("A"), 3.5, 1e-6);
}

// The first leg takes x from 0 to 1 and ends at 1/60 + 1 s. Leg2 runs in that frame, and its move
// is timed from there, so the legs join without losing a frame.
TEST_F(RuntimeTween, CompletionStepThatMovesTheSameObjectOnStartsTheNextLegInTheNextFrame) {
    auto* chain = rt.world.create("scene")->add<Chain>();
    // One frame first, so the chain begins at a time other than zero and the later checks depend
    // on time since the request.
    rt.frame(kDt, {});
    chain->Leg1();  // requested at 1/60 s
    runUntil(kDt + 1.5);
    ASSERT_EQ(chain->legTimes.size(), 1u);
    EXPECT_NEAR(chain->legTimes[0], kDt + 1, 1e-6);
    EXPECT_NEAR(o->position().x, 2, 1e-3);  // half way along the second leg
    // The half-second rotation started by Leg2 is due in this very frame, alongside the move that
    // is still under way.
    EXPECT_FLOAT_EQ(o->localEuler.z, 90);
    runUntil(kDt + 3);
    ASSERT_EQ(chain->legTimes.size(), 2u);
    EXPECT_NEAR(chain->legTimes[1], kDt + 2, 1e-6);
    EXPECT_FLOAT_EQ(o->position().x, 3);
    EXPECT_TRUE(errors.empty());
}

// A conflict needs the same object and the same kind. These three share the object but differ in
// kind, so none replaces another and each completes on its own time.
TEST_F(RuntimeTween, TweensOfDifferentKindsRunSideBySide) {
    TweenRequest m = request(o, TweenKind::move);
    m.x = 2, m.y = 1, m.time = 1, m.completion = "A";
    TweenRequest r = request(o, TweenKind::rotate);
    r.z = 90, r.time = 2, r.completion = "B";
    TweenRequest s = request(o, TweenKind::scale);
    s.x = 2, s.y = 2, s.time = 3, s.completion = "C";
    for (auto& q : {m, r, s}) rt.tweens.start(q);
    runUntil(1);
    EXPECT_NEAR(o->localEuler.z, 45, 1e-3);
    // One of three seconds into a scale from 1 to 2, so a third of the way.
    EXPECT_NEAR(o->localScale.x, 1 + 1 / 3.f, 1e-3);
    runUntil(4);
    EXPECT_NEAR(rec->timeOf("A"), 1, 1e-6);
    EXPECT_NEAR(rec->timeOf("B"), 2, 1e-6);
    EXPECT_NEAR(rec->timeOf("C"), 3, 1e-6);
    expectNear(o->position(), {2, 1, 0}, 1e-5f, "move");
    EXPECT_FLOAT_EQ(o->localEuler.z, 90);
    expectNear(o->localScale, {2, 2, 1}, 1e-5f, "scale");
}

// Starting a request leaves the object untouched. Time is counted from the request, so the next
// frame already shows one frame's progress, 1/60 of the way, and the end is exactly 1 s after t.
TEST_F(RuntimeTween, ATweenRequestedInAFrameFirstMovesInTheNextFrame) {
    rt.frame(kDt, {});
    double t = rt.time();
    TweenRequest r = request(o, TweenKind::move);
    r.x = 1, r.time = 1, r.completion = "Done";
    rt.tweens.start(r);
    EXPECT_EQ(o->position().x, 0);
    rt.frame(kDt, {});
    EXPECT_NEAR(o->position().x, kDt, 1e-5);
    runUntil(t + 2);
    EXPECT_NEAR(rec->timeOf("Done"), t + 1, 1e-6);
}

// --- the frame a tween ends in -------------------------------------------------------------

// The times the scenes write, in milliseconds, so the frame a run must end in can be worked
// out in whole numbers: the first frame at or past the time, counted from the request.
constexpr int kSceneTimesMs[] = {75, 100, 120, 150, 200, 300, 500, 600, 700, 1000, 1500, 1700, 2000, 2500, 3000, 4000, 5000, 8000};
// At 30 frames a second some scene times fall between frames (75 ms is 2.25 frames), while at 120
// each of them is a whole number of frames. The cases thus cover both rounding up and exact hits.
constexpr int kFrameRates[] = {30, 60, 120};

// Division rounded up, in integers so that no floating-point error can enter the expected value.
// 75 ms at 30 fps: (2250 + 999) / 1000 = 3 frames. 100 ms at 30 fps: (3000 + 999) / 1000 = 3, an
// exact hit that must not become 4.
long framesToReach(long ms, int fps) { return (ms * fps + 999) / 1000; }

struct FrameEndCase {
    int ms;
    int fps;
};
void PrintTo(const FrameEndCase& c, std::ostream* os) { *os << c.ms << " ms at " << c.fps << " fps"; }

class RuntimeTweenFrameEnd : public RuntimeTween, public ::testing::WithParamInterface<FrameEndCase> {
protected:
    // Frames from now until `done` holds, at the case's frame rate; -1 if never within reason.
    long framesUntil(const std::function<bool()>& done) {
        // Uses the case's own frame step in place of kDt, so runUntil() is not suitable for these
        // tests.
        double dt = 1.0 / GetParam().fps;
        // Twenty seconds of frames, more than twice the longest case of 8 s plus a 0.1 s delay.
        // The condition is checked after each frame, so the frame that fulfils it is counted.
        for (long n = 1; n <= 20 * GetParam().fps; ++n) {
            rt.frame(dt, {});
            if (done()) return n;
        }
        return -1;
    }
    // Times reach the engine as floats, so the cases go through the same rounding. The nearest
    // float to 0.1 is slightly above it, yet 100 ms at 60 fps must still end in frame 6 and not 7.
    static float seconds(long ms) { return static_cast<float>(ms) / 1000.f; }
};

// The count of frames must match the whole-number result exactly; one frame early or late fails.
TEST_P(RuntimeTweenFrameEnd, TimedMoveEndsInTheFirstFrameAtItsTime) {
    const auto [ms, fps] = GetParam();
    TweenRequest r = request(o, TweenKind::move);
    r.x = 2, r.time = seconds(ms), r.completion = "Done";
    rt.tweens.start(r);
    EXPECT_EQ(framesUntil([&] { return rec->count("Done") == 1; }), framesToReach(ms, fps));
    // Compared without tolerance: the last frame must leave the target value itself, not an
    // interpolated value close to it.
    EXPECT_EQ(o->position().x, 2);
}

// The delay and the run are added before rounding to a frame: 150 ms after a 100 ms delay at 60
// fps is 250 ms, which is 15 frames. Both are inexact as floats, and their combined error must not
// cost a frame.
TEST_P(RuntimeTweenFrameEnd, DelayAndRunTogetherEndInTheFirstFrameAtTheirSum) {
    const auto [ms, fps] = GetParam();
    TweenRequest r = request(o, TweenKind::scale);
    r.x = 2, r.time = seconds(ms), r.delay = 0.1f, r.completion = "Done";
    rt.tweens.start(r);
    EXPECT_EQ(framesUntil([&] { return rec->count("Done") == 1; }), framesToReach(ms + 100, fps));
}

TEST_P(RuntimeTweenFrameEnd, MoveAtASpeedEndsWhenItHasCoveredItsWay) {
    // Way and speed chosen so the run lasts exactly the case's time: 0.9 units a second.
    const auto [ms, fps] = GetParam();
    TweenRequest r = request(o, TweenKind::move);
    // Worked out in double and narrowed once, so the distance is as close as a float allows. The
    // engine has to divide it by 0.9 again and still hit the right frame: 1500 ms gives 1.35
    // units.
    r.x = static_cast<float>(0.9 * ms / 1000), r.speed = 0.9f, r.completion = "Done";
    rt.tweens.start(r);
    EXPECT_EQ(framesUntil([&] { return rec->count("Done") == 1; }), framesToReach(ms, fps));
}

// Fills are kept in rt.fills, apart from the tweens, but must follow the same rule for the frame
// they end in.
TEST_P(RuntimeTweenFrameEnd, FillEndsInTheFirstFrameAtItsTime) {
    const auto [ms, fps] = GetParam();
    GameObject* bar = rt.world.create("fillBar");
    bar->add<UIImage>();
    // The completion target here is a handle to the Recorder component itself, where a tween
    // request takes the handle of its object.
    rt.fills.start(bar->handle(), 0, 1, seconds(ms), Ease::linear, handleOf(*rec), "Done");
    EXPECT_EQ(framesUntil([&] { return rec->count("Done") == 1; }), framesToReach(ms, fps));
}

// Crosses 18 times with 3 rates into 54 cases, and each test of the suite runs for all of them.
std::vector<FrameEndCase> sceneTimesAtEveryRate() {
    std::vector<FrameEndCase> v;
    for (int fps : kFrameRates)
        for (int ms : kSceneTimesMs) v.push_back({ms, fps});
    return v;
}

INSTANTIATE_TEST_SUITE_P(SceneTimes, RuntimeTweenFrameEnd, ::testing::ValuesIn(sceneTimesAtEveryRate()),
                         [](const ::testing::TestParamInfo<FrameEndCase>& i) {
                             // Builds names such as 75msAt30fps. The text from PrintTo contains
                             // spaces, which GoogleTest does not accept in a test name.
                             return std::to_string(i.param.ms) + "msAt" + std::to_string(i.param.fps) + "fps";
                         });

// --- pause, resume, stop ----------------------------------------------------------------------

struct PauseCase {
    const char* name;
    float delay;
    double pauseAt, resumeAt;
    // Delay plus 1 s of run plus the length of the pause: 1 + 1 + 2 = 4 for the first case, 0 + 1
    // + 2 = 3 for the second.
    double done;  // a 1 s move
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class RuntimeTweenPause : public RuntimeTween, public ::testing::WithParamInterface<PauseCase> {};

// The pause must push the end back by exactly its own length. Restarting the delay or the run on
// resume would make the completion late; letting the clock run on would make it early.
TEST_P(RuntimeTweenPause, PausedTweenKeepsWhatIsLeftOfItsDelayAndRun) {
    const PauseCase& c = GetParam();
    TweenRequest r = request(o, TweenKind::move);
    r.x = 1, r.time = 1, r.delay = c.delay, r.completion = "Done";
    rt.tweens.start(r);
    runUntil(c.pauseAt);
    rt.tweens.pause(o->handle());
    // Zero if paused during the delay, about 0.5 if paused during the run. The later comparison is
    // exact because a paused tween must not write a different value at all.
    float frozen = o->position().x;
    runUntil(c.resumeAt);
    EXPECT_EQ(o->position().x, frozen);
    EXPECT_EQ(rec->count("Done"), 0);
    rt.tweens.resume(o->handle());
    runUntil(c.done + 1);
    ASSERT_EQ(rec->count("Done"), 1);
    EXPECT_NEAR(rec->timeOf("Done"), c.done, 1e-6);
    EXPECT_FLOAT_EQ(o->position().x, 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, RuntimeTweenPause,
                         ::testing::Values(
                             // 0.5 s of the 1 s delay left: starts at 3 s, not at 3.5 s.
                             PauseCase{"DuringTheDelay", 1, 0.5, 2.5, 4.0},
                             PauseCase{"WhileRunning", 0, 0.5, 2.5, 3.0}),
                         [](const ::testing::TestParamInfo<PauseCase>& i) { return std::string(i.param.name); });

// Stopping keeps the object where it is, halfway at 1, drops the tween and runs nothing. The same
// request made at 3 s then goes from 1 to 2 and takes its full 2 s, which puts the only completion
// at 5 s.
TEST_F(RuntimeTween, StopDiscardsWithoutCompletionAndTheSameRequestThenStartsAfresh) {
    TweenRequest r = request(o, TweenKind::move);
    r.x = 2, r.time = 2, r.completion = "Done";
    rt.tweens.start(r);
    runUntil(1);
    rt.tweens.stop(o->handle());
    float at = o->position().x;
    EXPECT_NEAR(at, 1, 1e-3);
    runUntil(3);
    EXPECT_EQ(o->position().x, at);
    EXPECT_EQ(rec->count("Done"), 0);
    EXPECT_EQ(rt.tweens.count(), 0u);

    rt.tweens.start(r);  // not dropped as a repeat of the stopped one
    runUntil(5);
    EXPECT_NEAR(rec->timeOf("Done"), 5, 1e-6);
    EXPECT_FLOAT_EQ(o->position().x, 2);
}

enum class Op { pause, stop };
void PrintTo(Op op, std::ostream* os) { *os << (op == Op::pause ? "pause" : "stop"); }

class RuntimeTweenChildren : public RuntimeTween, public ::testing::WithParamInterface<Op> {};

// Parent and child turn side by side, and the operation at 1 s is applied to the parent alone. The
// child must finish at 2 s as if nothing had happened.
TEST_P(RuntimeTweenChildren, PauseAndStopLeaveTheChildrensTweensAlone) {
    GameObject* child = rt.world.create("child", o);
    TweenRequest pr = request(o, TweenKind::rotate);
    pr.z = 90, pr.time = 2, pr.completion = "A";
    TweenRequest cr = request(child, TweenKind::rotate);
    cr.z = 90, cr.time = 2, cr.completion = "B";
    rt.tweens.start(pr);
    rt.tweens.start(cr);
    runUntil(1);
    GetParam() == Op::pause ? rt.tweens.pause(o->handle()) : rt.tweens.stop(o->handle());
    runUntil(3);
    // Local angles are compared, so the parent's own turn does not leak into what is read from the
    // child.
    EXPECT_NEAR(o->localEuler.z, 45, 1e-3);
    EXPECT_FLOAT_EQ(child->localEuler.z, 90);
    EXPECT_NEAR(rec->timeOf("B"), 2, 1e-6);
    EXPECT_EQ(rec->count("A"), 0);
    // A paused tween still counts as tweening; a stopped one does not.
    EXPECT_TRUE(rt.tweens.isTweening(o->handle()) == (GetParam() == Op::pause));
    if (GetParam() == Op::pause) {
        // Resumed at 3 s with 1 s of its run left, so it ends at 4 s.
        rt.tweens.resume(o->handle());
        runUntil(5);
        EXPECT_NEAR(rec->timeOf("A"), 4, 1e-6);
        EXPECT_FLOAT_EQ(o->localEuler.z, 90);
    }
}

INSTANTIATE_TEST_SUITE_P(Ops, RuntimeTweenChildren, ::testing::Values(Op::pause, Op::stop),
                         [](const ::testing::TestParamInfo<Op>& i) {
                             return std::string(i.param == Op::pause ? "Pause" : "Stop");
                         });

// --- loops ------------------------------------------------------------------------------------

struct LoopCase {
    const char* name;
    TweenLoop loop;
    Ease ease;
    float delay;
    std::vector<std::pair<double, float>> samples;  // time, x of a 1 s move from 0 to 1
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class RuntimeTweenLoop : public RuntimeTween, public ::testing::WithParamInterface<LoopCase> {};

// Loops are sampled over several runs and then stopped, since they do not end by themselves. The
// request names no completion, so the Recorder must stay empty through every turn and the stop.
TEST_P(RuntimeTweenLoop, RunsAgainAndAgainRestingForItsDelay) {
    const LoopCase& c = GetParam();
    TweenRequest r = request(o, TweenKind::move);
    r.x = 1, r.time = 1, r.delay = c.delay, r.ease = c.ease, r.loop = c.loop;
    rt.tweens.start(r);
    for (auto [t, x] : c.samples) {
        runUntil(t);
        EXPECT_NEAR(o->position().x, x, 1e-3) << "at " << t << " s";
    }
    // Still active after the last sample, several runs in; a loop that quietly ended would fail
    // here.
    EXPECT_TRUE(rt.tweens.isTweening(o->handle()));
    rt.tweens.stop(o->handle());
    float at = o->position().x;
    runUntil(rt.time() + 1);
    EXPECT_EQ(o->position().x, at);
    EXPECT_TRUE(rec->runs.empty());
}

// With no delay a run follows the last at once: at 1.25 s a loop is 0.25 into its second run, at
// 0.25. A ping-pong with easeInQuad is then on its way back at ease(1 - 0.25) = 0.75 * 0.75 =
// 0.5625, and at 2.5 s it is going out again, at 0.25.
INSTANTIATE_TEST_SUITE_P(
    Loops, RuntimeTweenLoop,
    ::testing::Values(
        // Runs 0.5-1.5, jumps back, rests 1.5-2.0, runs 2.0-3.0, rests 3.0-3.5, runs 3.5-4.5.
        LoopCase{"LoopRestsBeforeEveryRun", TweenLoop::loop, Ease::linear, 0.5f,
                 {{0.25, 0.f}, {1.0, 0.5f}, {1.75, 0.f}, {2.5, 0.5f}, {3.25, 0.f}, {4.0, 0.5f}}},
        // Runs 0.5-1.5 out, rests at the far end, 2.0-3.0 back, rests at the near end, out again.
        LoopCase{"PingPongRestsAtEachEnd", TweenLoop::pingPong, Ease::linear, 0.5f,
                 {{0.25, 0.f}, {1.0, 0.5f}, {1.75, 1.f}, {2.5, 0.5f}, {3.25, 0.f}, {4.0, 0.5f}}},
        LoopCase{"LoopWithoutDelayJumpsBackAtOnce", TweenLoop::loop, Ease::linear, 0,
                 {{0.5, 0.5f}, {1.25, 0.25f}, {2.75, 0.75f}}},
        // Going back follows the same curve: ease(1 - p).
        LoopCase{"PingPongComesBackAlongTheSameCurve", TweenLoop::pingPong, Ease::easeInQuad, 0,
                 {{0.5, 0.25f}, {1.25, 0.5625f}, {1.75, 0.0625f}, {2.5, 0.25f}}}),
    [](const ::testing::TestParamInfo<LoopCase>& i) { return std::string(i.param.name); });

// The tween belongs to the object, so removing the component that asked for it changes nothing; it
// takes a stop on the object to end it.
TEST_F(RuntimeTween, RemovingTheComponentThatStartedASwingLeavesItSwingingUntilStopped) {
    auto* swing = o->add<Swing>();
    runUntil(0.5);
    ASSERT_GT(o->localEuler.z, 1);
    o->destroy(swing);
    // One frame lets the removal take effect before the component is looked up.
    rt.frame(kDt, {});
    EXPECT_EQ(o->get<Swing>(), nullptr);
    float before = o->localEuler.z;
    runUntil(1.2);
    EXPECT_NE(o->localEuler.z, before);
    rt.tweens.stop(o->handle());
    float stopped = o->localEuler.z;
    runUntil(2);
    EXPECT_EQ(o->localEuler.z, stopped);
}

// --- ends that lead nowhere ---------------------------------------------------------------

struct CompletionCase {
    const char* step;
    // An empty name is a normal way to say that nothing follows, so it logs nothing. A name the
    // target does not have is a mistake and gives one line.
    size_t errorLines;
};

void PrintTo(const CompletionCase& c, std::ostream* os) { *os << '"' << c.step << '"'; }

class RuntimeTweenCompletion : public RuntimeTween, public ::testing::WithParamInterface<CompletionCase> {};

// In both cases the move itself must reach its end; the completion name affects only what happens
// afterwards.
TEST_P(RuntimeTweenCompletion, OnlyANamedStepRunsAndAnUnknownOneIsLogged) {
    TweenRequest r = request(o, TweenKind::move);
    r.x = 1, r.time = 0.5f, r.completion = GetParam().step;
    rt.tweens.start(r);
    runUntil(1);
    EXPECT_TRUE(rec->runs.empty());
    EXPECT_EQ(errors.size(), GetParam().errorLines);
    EXPECT_FLOAT_EQ(o->position().x, 1);
}

INSTANTIATE_TEST_SUITE_P(Names, RuntimeTweenCompletion,
                         ::testing::Values(CompletionCase{"", 0}, CompletionCase{"NoSuchStep", 1}));

// Destroying the parent takes the child with it, so one call ends a tween on each. Neither
// completion runs, and nothing is logged.
TEST_F(RuntimeTween, TweenOnADestroyedObjectEndsQuietlyAndNeverTouchesItsSuccessor) {
    GameObject* child = rt.world.create("child", o);
    TweenRequest r = request(o, TweenKind::move);
    r.x = 5, r.time = 2, r.completion = "A";
    TweenRequest c = request(child, TweenKind::scale);
    c.x = 3, c.time = 2, c.completion = "B";
    rt.tweens.start(r);
    rt.tweens.start(c);
    runUntil(0.5);
    rt.world.destroy(*o);
    // After this frame the destroyed objects are gone and their tweens must have left the list.
    rt.frame(kDt, {});
    EXPECT_EQ(rt.tweens.count(), 0u);
    // A new object may take the freed place; the old tweens must not move it.
    GameObject* next = rt.world.create("next");
    GameObject* nextChild = rt.world.create("nextChild", next);
    // Past 2 s, when both old tweens would have ended. The new pair must still have its initial
    // position and scale.
    runUntil(3);
    EXPECT_EQ(next->position().x, 0);
    EXPECT_EQ(nextChild->localScale.x, 1);
    EXPECT_TRUE(rec->runs.empty());
    EXPECT_TRUE(errors.empty());
}

// The move goes on after its completion target is destroyed, and the step is dropped without an
// error, unlike an unknown name on a live controller.
TEST_F(RuntimeTween, CompletionForAControllerThatIsGoneEndsTheChainQuietly) {
    TweenRequest r = request(o, TweenKind::move);
    r.x = 1, r.time = 1, r.completion = "Done";
    rt.tweens.start(r);
    runUntil(0.5);
    rt.world.destroy(*ctl);
    // From here on rec refers to a component that was destroyed with ctl, so only o and the error
    // list may be checked.
    runUntil(2);
    EXPECT_FLOAT_EQ(o->position().x, 1);
    EXPECT_TRUE(errors.empty());
}

// The builder hands its request over when the temporary dies at the end of the statement, so it is
// running before any frame has passed.
TEST_F(RuntimeTween, FluentRequestFromAControllerGoesToTheEngineWhenTheStatementEnds) {
    o->localPosition = {0, 0, 2};
    // The way from (0, 0) to (3, 4) is 5 units, at 2.5 a second 2 s; the time of 9 is ignored
    // because a speed is given. to() with two values leaves z at 2.
    rec->move("o").to(3, 4).time(9).speed(2.5f).ease(Ease::linear).then("Done");
    EXPECT_TRUE(rt.tweens.hasRunning(o->handle(), TweenKind::move));
    runUntil(3);
    EXPECT_NEAR(rec->timeOf("Done"), 2, 1e-6);
    expectNear(o->position(), {3, 4, 2}, 1e-5f, "end");
}

// --- a request cut short ------------------------------------------------------------------------

// The step ends at the missing object; the move it was building must not replace the one
// under way, whose completion carries the chain on.
TEST_F(RuntimeTween, ARequestHalfBuiltWhenItsStepEndsIsDropped) {
    TweenRequest r = request(o, TweenKind::move);
    r.x = 3;
    r.time = 1;
    r.completion = "Done";
    rt.tweens.start(r);
    GameObject* m = rt.world.create("meddler");
    m->add<Meddler>();
    runUntil(0.5);
    // Runs the step halfway through the first move, so a half-built request would have a running
    // one to replace.
    rt.runStep(m->handle(), "Interrupt", StepCause::call);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"missing\" not found"), std::string::npos) << errors[0];
    runUntil(1.5);
    ASSERT_EQ(rec->count("Done"), 1);
    // The original move must end in the frame it was due from the start, as if the failed step had
    // never touched it.
    EXPECT_NEAR(rec->timeOf("Done"), frameAt(1), 1e-6);
    EXPECT_NEAR(o->position().x, 3, 1e-5);
}

// --- fill amount of a UI image ----------------------------------------------------------

TEST_F(RuntimeTween, FillRunsWithItsEaseAndEndsThroughItsStepOnce) {
    GameObject* bar = rt.world.create("fillBar");
    // Differs from the fill's start value of 0 on purpose, so the check right after the start can
    // see that the old amount is overwritten before any frame runs.
    bar->add<UIImage>()->fillAmount = 0.3f;
    std::vector<std::string> trace;
    // Steps are written to the log only as trace lines, so this must be on before the fill ends.
    rt.log.trace = true;
    rt.log.addSink([&](const LogLine& l) { trace.push_back(l.text); });
    rt.fills.start(bar->handle(), 0, 0.99f, 4, Ease::easeOutQuad, handleOf(*rec), "Done");
    EXPECT_EQ(bar->get<UIImage>()->fillAmount, 0);  // starts from its own start value at once
    runUntil(2);
    // Halfway through 4 s, easeOutQuad has covered 0.75 of the way: 0.99 * 0.75 = 0.7425.
    EXPECT_NEAR(bar->get<UIImage>()->fillAmount, 0.99f * 0.75f, 1e-4);
    runUntil(5);
    ASSERT_EQ(rec->count("Done"), 1);
    EXPECT_NEAR(rec->timeOf("Done"), 4, 1e-6);
    EXPECT_FLOAT_EQ(bar->get<UIImage>()->fillAmount, 0.99f);
    EXPECT_EQ(rt.fills.count(), 0u);
    // It finishes as the other tweens do, so a trace shows it.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "step Recorder.Done (tween)"), trace.end());
}

// What may go before a fill ends; none of them may run its step, nor touch what is gone.
struct FillGone {
    const char* name;
    // A plain function pointer, so the lambdas in the cases cannot capture; whatever they may
    // remove is passed in.
    void (*remove)(Runtime& rt, GameObject& bar, GameObject& ctl, Recorder& rec);
    bool stillFills;  // the image goes on filling to the end
};
void PrintTo(const FillGone& c, std::ostream* os) { *os << c.name; }

class RuntimeFillGone : public RuntimeTween, public ::testing::WithParamInterface<FillGone> {};

// Removes the image, the owning component or the owning object halfway through a 1 s fill, then
// runs past its end. The fill must leave the list in each case, and no error may be logged.
TEST_P(RuntimeFillGone, EndsWithoutItsStep) {
    GameObject* bar = rt.world.create("fillBar");
    bar->add<UIImage>();
    rt.fills.start(bar->handle(), 0, 1, 1, Ease::linear, handleOf(*rec), "Done");
    runUntil(0.5);
    // Taken before the removal, because ctl itself may be destroyed by it.
    const ObjectHandle owner = ctl->handle();
    GetParam().remove(rt, *bar, *ctl, *rec);
    rt.frame(kDt, {});  // what was destroyed is gone now
    // A new controller in the owner's place is not the owner: it must not take the step.
    Recorder* standIn = nullptr;
    if (GameObject* c = rt.world.get(owner)) standIn = c->get<Recorder>() ? nullptr : c->add<Recorder>();
    runUntil(2);
    if (standIn) {
        EXPECT_EQ(standIn->count("Done"), 0);
    }
    // rec may be read only in the case where the image was removed. In the other two it was
    // destroyed, alone or with its object.
    if (!GetParam().stillFills) {
        EXPECT_EQ(rec->count("Done"), 0);
    }
    EXPECT_EQ(rt.fills.count(), 0u);
    // Likewise, bar still exists only in the cases where the owner was removed, and there the fill
    // must reach its full amount.
    if (GetParam().stillFills) {
        EXPECT_FLOAT_EQ(bar->get<UIImage>()->fillAmount, 1);
    }
    // The message is evaluated only if the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Owners, RuntimeFillGone,
    ::testing::Values(FillGone{"ImageDestroyed", [](Runtime& rt, GameObject& bar, GameObject&, Recorder&) { rt.world.destroy(bar); }, false},
                      FillGone{"OwnerComponentDestroyed",
                               [](Runtime&, GameObject&, GameObject& ctl, Recorder& rec) { ctl.destroy(&rec); }, true},
                      FillGone{"OwnerObjectDestroyed",
                               [](Runtime& rt, GameObject&, GameObject& ctl, Recorder&) { rt.world.destroy(ctl); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- easing -----------------------------------------------------------------------------------

TEST(RuntimeEase, EveryCurveStartsAtZeroEndsAtOneAndIsFoundByItsName) {
    // Walks the enum by value up to easeInOutBounce, relying on that being the last curve. One
    // added behind it would not be covered until this bound is moved.
    for (int i = 0; i <= static_cast<int>(Ease::easeInOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        std::string name(easeName(e));
        EXPECT_NEAR(ease(e, 0), 0, 1e-5) << name;
        EXPECT_NEAR(ease(e, 1), 1, 1e-5) << name;
        // Name and value must map back to each other, which would fail if two curves shared a
        // name.
        auto back = easeByName(name);
        ASSERT_TRUE(back.has_value()) << name;
        EXPECT_EQ(*back, e) << name;
    }
    // Lookup is exact: wrong case, a partial name, a trailing space and an empty name all give no
    // result rather than a default curve.
    for (const char* bad : {"", "bounce", "EaseOutBounce", "easeoutbounce", "easeOutBounce "})
        EXPECT_FALSE(easeByName(bad).has_value()) << '"' << bad << '"';
}

TEST(RuntimeEase, SpotValuesOfThePennerCurves) {
    struct Case {
        const char* name;
        float p, v;
    };
    // The four easeOutBounce points below 1, at 0.25, 0.5, 0.8 and 0.95, each fall on a different
    // arc of the bounce; the first is 7.5625 * 0.25 * 0.25 = 0.47265625. easeInBounce mirrors it:
    // 1 - 0.765625 = 0.234375. easeInBack below 0 and easeOutElastic above 1 show that results are
    // not clamped.
    const Case cases[] = {
        {"linear", 0.3f, 0.3f},
        {"easeInQuad", 0.5f, 0.25f},
        {"easeOutQuad", 0.5f, 0.75f},
        {"easeInOutQuad", 0.25f, 0.125f},
        {"easeInOutQuad", 0.75f, 0.875f},
        {"easeInCubic", 0.5f, 0.125f},
        {"easeOutCubic", 0.5f, 0.875f},
        {"easeInOutCubic", 0.25f, 0.0625f},
        {"easeInQuart", 0.5f, 0.0625f},
        {"easeInQuint", 0.5f, 0.03125f},
        {"easeInSine", 0.5f, 0.2928932f},
        {"easeOutSine", 0.5f, 0.7071068f},
        {"easeInOutSine", 0.25f, 0.1464466f},
        {"easeInExpo", 0.5f, 0.03125f},
        {"easeOutExpo", 0.5f, 0.96875f},
        {"easeInCirc", 0.5f, 0.1339746f},
        {"easeInBack", 0.5f, -0.0876975f},
        {"easeOutElastic", 0.5f, 1.015625f},
        {"easeInBounce", 0.5f, 0.234375f},
        {"easeOutBounce", 0.5f, 0.765625f},
        {"easeOutBounce", 0.25f, 0.47265625f},
        {"easeOutBounce", 0.8f, 0.94f},
        {"easeOutBounce", 0.95f, 0.98453125f},
        {"easeInOutBounce", 0.25f, 0.1171875f},
        {"easeInOutBounce", 0.75f, 0.8828125f},
    };
    for (const Case& c : cases) {
        auto e = easeByName(c.name);
        ASSERT_TRUE(e.has_value()) << c.name;
        EXPECT_NEAR(ease(*e, c.p), c.v, 1e-5) << c.name << "(" << c.p << ")";
    }
    // In-out curves join two mirrored halves, so each must pass through 0.5 at the middle, where a
    // wrong branch or offset would show as a jump.
    for (const char* name : {"easeInOutQuad", "easeInOutCubic", "easeInOutQuart", "easeInOutQuint", "easeInOutSine",
                             "easeInOutExpo", "easeInOutCirc", "easeInOutBack", "easeInOutElastic", "easeInOutBounce"})
        EXPECT_NEAR(ease(*easeByName(name), 0.5f), 0.5f, 1e-5) << name;
}

}  // namespace
}  // namespace dy
