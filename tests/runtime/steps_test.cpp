// Delayed steps, timed routines, a step that fails on a missing object, and the fixed
// order of the work inside one frame.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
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

using Journal = std::vector<std::pair<std::string, double>>;

// A scene controller whose steps note themselves in a shared journal.
class Script : public Controller {
    DY_COMPONENT(Script)
public:
    DY_STEPS(Script, {"A", &Script::A}, {"B", &Script::B}, {"C", &Script::C}, {"Chain", &Script::Chain},
             {"Broken", &Script::Broken}, {"Tapped", &Script::Tapped}, {"Later", &Script::Later},
             {"Again", &Script::Again})
    void A() { note("A"); }
    void B() { note("B"); }
    void C() { note("C"); }
    // Schedules its successor with no wait.
    void Chain() {
        note("Chain");
        after(0, "A");
    }
    // Moves one object, then needs one that is not in the scene.
    void Broken() {
        note("Broken");
        find("present").localPosition.x = 7;
        find("absent").localPosition.x = 7;
        note("Broken finished");
    }
    void Tapped() { note("tap"); }
    // Asks for itself again with no wait; the cap keeps a runaway from hanging the test.
    void Again() {
        note("Again");
        if (journal->size() < 1000) after(0, "Again");
    }
    void Later() { note("delayed"); }

    Journal* journal = nullptr;
    void note(const std::string& s) { journal->push_back({s, rt().time()}); }
};

// Notes the hooks the frame runs on it.
class Probe : public Component {
    DY_COMPONENT(Probe)
public:
    bool wantsUpdate() const override { return true; }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onTriggerEnter(BoxCollider&) override { note("trigger"); }
    void onDestroy() override { note("destroy"); }
    Journal* journal = nullptr;
    void note(const std::string& s) {
        if (journal) journal->push_back({s, rt().time()});
    }
};

class RuntimeSteps : public ::testing::Test {
protected:
    RuntimeSteps() : rt(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1) {
        reg.addBuiltins();
        svc.clock = &realNow;
        rt.log.addSink([this](const LogLine& l) {
            if (l.level == LogLevel::error) errors.push_back(l.text);
        });
        ctl = rt.world.create("scene");
        script = ctl->add<Script>();
        script->journal = &journal;
    }
    void runUntil(double t) {
        while (rt.time() < t - 1e-9) rt.frame(kDt, {});
    }
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (auto& j : journal) out.push_back(j.first);
        return out;
    }
    double timeOf(const std::string& s, int nth = 0) const {
        for (auto& j : journal)
            if (j.first == s && nth-- == 0) return j.second;
        return -1;
    }

    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    double realNow = 0;
    Runtime rt;
    GameObject* ctl = nullptr;
    Script* script = nullptr;
    Journal journal;
    std::vector<std::string> errors;
};

// --- delayed steps ----------------------------------------------------------------------------

struct DelayCase {
    const char* name;
    double dt;
    std::vector<std::pair<double, std::string>> scheduled;  // seconds, step; all at time 0
    Journal expected;
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class RuntimeDelayedSteps : public RuntimeSteps, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(RuntimeDelayedSteps, RunInTheFirstFrameTheirTimeHasPassedInTimeOrder) {
    const DelayCase& c = GetParam();
    for (auto& [s, step] : c.scheduled) script->after(s, step);
    while (rt.time() < 3) rt.frame(c.dt, {});
    ASSERT_EQ(journal.size(), c.expected.size());
    for (size_t i = 0; i < journal.size(); ++i) {
        EXPECT_EQ(journal[i].first, c.expected[i].first) << "#" << i;
        EXPECT_NEAR(journal[i].second, c.expected[i].second, 1e-6) << journal[i].first;
    }
    EXPECT_EQ(rt.scheduler.pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, RuntimeDelayedSteps,
    ::testing::Values(
        DelayCase{"ByDueTimeThenByScheduling", kDt, {{0.5, "A"}, {0.2, "B"}, {0.2, "C"}},
                  {{"B", 0.2}, {"C", 0.2}, {"A", 0.5}}},
        DelayCase{"BetweenFramesWaitsForTheNextFrame", kDt, {{0.21, "A"}, {1.0 + 0.5 * kDt, "B"}},
                  {{"A", 13 * kDt}, {"B", 61 * kDt}}},
        DelayCase{"SameStepTwiceRunsTwice", kDt, {{0.5, "A"}, {0.5, "A"}}, {{"A", 0.5}, {"A", 0.5}}},
        // A long frame (a hitch on a slow phone) must not turn the order of the timeline round.
        DelayCase{"ALongFrameKeepsTheirTimeOrder", 0.25, {{0.2, "A"}, {0.1, "B"}, {0.15, "C"}},
                  {{"B", 0.25}, {"C", 0.25}, {"A", 0.25}}}),
    [](const ::testing::TestParamInfo<DelayCase>& i) { return std::string(i.param.name); });

// A controller that notes when its start routine runs, and what it finds started by then.
class Opener : public Controller {
    DY_COMPONENT(Opener)
public:
    DY_STEPS(Opener, {"A", &Opener::A})
    void A() {}
    void start() override {
        if (journal) journal->push_back({"controller start", rt().time()});
    }
    Journal* journal = nullptr;
};

TEST_F(RuntimeSteps, AControllerStartsAfterTheComponentsThatStartWithIt) {
    // Listed first, as a scene file lists it, and still started after the effects whose
    // tweens its start routine pauses.
    GameObject* scene = rt.world.create("opener");
    auto* opener = scene->add<Opener>();
    opener->journal = &journal;
    for (const char* name : {"leg1", "leg2"}) rt.world.create(name)->add<Probe>()->journal = &journal;
    rt.frame(kDt, {});
    std::vector<std::string> firstFrame;
    for (auto& j : journal)
        if (j.first != "update") firstFrame.push_back(j.first);
    EXPECT_EQ(firstFrame, (std::vector<std::string>{"start", "start", "controller start"}));
    EXPECT_TRUE(opener->started());
}

TEST_F(RuntimeSteps, ZeroSecondsRunsOnceAndNoLaterThanTheNextFrame) {
    runUntil(0.5);
    double t = rt.time();
    script->after(0, "A");
    runUntil(1);
    ASSERT_EQ(order(), (std::vector<std::string>{"A"}));
    EXPECT_NEAR(timeOf("A"), t + kDt, 1e-9);

    // Scheduled from inside a delayed step: still once, and within one frame.
    journal.clear();
    script->after(0.5, "Chain");
    double chainDue = rt.time() + 0.5;
    runUntil(3);
    ASSERT_EQ(order(), (std::vector<std::string>{"Chain", "A"}));
    EXPECT_NEAR(timeOf("Chain"), chainDue, 1e-6);
    EXPECT_GE(timeOf("A"), timeOf("Chain"));
    EXPECT_LE(timeOf("A"), timeOf("Chain") + kDt + 1e-9);
}

TEST_F(RuntimeSteps, SceneLoadDropsPendingDelayedStepsButNotThoseOfPersistentObjects) {
    GameObject* keeper = rt.world.create("keeper");
    rt.world.markPersistent(*keeper);
    auto* kept = keeper->add<Script>();
    Journal keptJournal;
    kept->journal = &keptJournal;

    script->after(1, "A");
    kept->after(1, "B");
    rt.frame(kDt, {});
    EXPECT_EQ(rt.scheduler.pending(), 2u);
    rt.loadScene(7);  // not in the catalogue: the scene is still discarded
    rt.frame(kDt, {});
    EXPECT_EQ(rt.scheduler.pending(), 1u);
    EXPECT_EQ(rt.world.find("scene"), nullptr);
    runUntil(2);
    EXPECT_TRUE(journal.empty());
    ASSERT_EQ(keptJournal.size(), 1u);
    EXPECT_EQ(keptJournal[0].first, "B");
    EXPECT_NEAR(keptJournal[0].second, 1, 1e-6);
}

TEST_F(RuntimeSteps, StepThatDoesNotExistIsLoggedAndTheOthersRun) {
    script->after(0.1, "Missing");
    script->after(0.1, "A");
    runUntil(1);
    EXPECT_EQ(order(), (std::vector<std::string>{"A"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Missing"), std::string::npos) << errors[0];
}

struct RestartCase {
    const char* name;
    bool routine;  // else a delayed step
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class RuntimeZeroWaitRestart : public RuntimeSteps, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RuntimeZeroWaitRestart, WorkThatRestartsItselfWithNoWaitActsOncePerFrame) {
    GameObject* g = rt.world.create("pulse");
    auto* owner = g->add<Probe>();
    std::function<void()> pulse = [&] {
        script->note("Again");
        if (journal.size() < 1000) rt.scheduler.routine(handleOf(*owner), 0, pulse);
    };
    if (GetParam().routine)
        rt.scheduler.routine(handleOf(*owner), 0, pulse);
    else
        script->after(0, "Again");
    for (int i = 0; i < 3; ++i) rt.frame(kDt, {});
    ASSERT_EQ(journal.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(journal[static_cast<size_t>(i)].second, (i + 1) * kDt, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RuntimeZeroWaitRestart,
                         ::testing::Values(RestartCase{"TimedRoutine", true}, RestartCase{"DelayedStep", false}),
                         [](const ::testing::TestParamInfo<RestartCase>& i) { return std::string(i.param.name); });

// --- timed routines ---------------------------------------------------------------------------

TEST_F(RuntimeSteps, RoutineWaitsGameTimeAndMayStartItselfAgain) {
    GameObject* g = rt.world.create("blinker");
    auto* owner = g->add<Probe>();
    std::vector<double> ticks;
    std::function<void()> tick = [&] {
        ticks.push_back(rt.time());
        if (ticks.size() < 4) rt.scheduler.routine(handleOf(*owner), 0.5, tick);
    };
    rt.scheduler.routine(handleOf(*owner), 0.5, tick);
    runUntil(5);
    ASSERT_EQ(ticks.size(), 4u);
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], 0.5 * static_cast<double>(i + 1), 1e-6) << i;
}

struct GoneCase {
    const char* name;
    void (*remove)(GameObject& owner, Component& c);
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class RuntimeRoutineOwner : public RuntimeSteps, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(RuntimeRoutineOwner, RoutineNeverRunsOnceItsOwnerIsGone) {
    GameObject* g = rt.world.create("owner");
    auto* owner = g->add<Probe>();
    int runs = 0;
    rt.scheduler.routine(handleOf(*owner), 1.0, [&] { ++runs; });
    runUntil(0.5);
    GetParam().remove(*g, *owner);
    runUntil(2);
    g = rt.world.findAny("owner");
    if (g) g->setActive(true);  // coming back does not bring the routine back
    runUntil(3);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(rt.scheduler.pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RuntimeRoutineOwner,
    ::testing::Values(GoneCase{"ComponentDestroyed", [](GameObject& o, Component& c) { o.destroy(&c); }},
                      // The object lives on with other components: the routine was the owner's.
                      GoneCase{"ComponentDestroyedBesideAnother",
                               [](GameObject& o, Component& c) {
                                   o.add<Probe>();
                                   o.destroy(&c);
                               }},
                      GoneCase{"ComponentReplacedByOneOfItsKind",
                               [](GameObject& o, Component& c) {
                                   o.destroy(&c);
                                   o.add<Probe>();
                               }},
                      GoneCase{"ObjectDestroyed", [](GameObject& o, Component&) { o.world().destroy(o); }},
                      GoneCase{"ObjectDeactivated", [](GameObject& o, Component&) { o.setActive(false); }}),
    [](const ::testing::TestParamInfo<GoneCase>& i) { return std::string(i.param.name); });

TEST_F(RuntimeSteps, RealTimeRoutineWaitsOnTheServicesClockNotOnGameTime) {
    GameObject* g = rt.world.create("ads");
    auto* owner = g->add<Probe>();
    realNow = 100;
    double realRan = -1, gameRan = -1;
    rt.scheduler.routine(handleOf(*owner), 2.0, [&] { realRan = rt.time(); }, Clock::real);
    rt.scheduler.routine(handleOf(*owner), 1.0, [&] { gameRan = rt.time(); }, Clock::game);
    runUntil(3);  // game time runs, the real clock stands still
    EXPECT_EQ(realRan, -1);
    EXPECT_NEAR(gameRan, 1, 1e-6);
    realNow = 101.9;
    rt.frame(kDt, {});
    EXPECT_EQ(realRan, -1);
    realNow = 102;
    rt.frame(kDt, {});
    EXPECT_NEAR(realRan, rt.time(), 1e-9);
}

// --- a missing object ends only its own step ----------------------------------------------

TEST_F(RuntimeSteps, MissingObjectLogsOneErrorLineAndEndsOnlyThatStep) {
    GameObject* present = rt.world.create("present");
    GameObject* mover = rt.world.create("mover");
    script->move("mover").x(2).time(1).then("B");
    script->after(0.5, "Broken");
    script->after(0.5, "A");  // due in the same frame, after the broken one
    script->after(0.8, "C");
    runUntil(2);

    EXPECT_EQ(order(), (std::vector<std::string>{"Broken", "A", "C", "B"}));
    EXPECT_EQ(present->localPosition.x, 7);  // what came before the failure stands
    EXPECT_FLOAT_EQ(mover->position().x, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("absent"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Broken"), std::string::npos) << errors[0];
}

TEST_F(RuntimeSteps, FailingCompletionStepDoesNotStopTheOtherTweensEndingInThatFrame) {
    rt.world.create("present");
    GameObject* a = rt.world.create("a");
    GameObject* b = rt.world.create("b");
    script->move(*a).x(1).time(1).then("Broken");
    script->move(*b).x(1).time(1).then("A");
    runUntil(1.5);
    EXPECT_EQ(order(), (std::vector<std::string>{"Broken", "A"}));
    EXPECT_FLOAT_EQ(b->position().x, 1);
    EXPECT_EQ(errors.size(), 1u);
}

// --- work from other threads ----------------------------------------------------------------

TEST_F(RuntimeSteps, WorkPostedFromOtherThreadsRunsOnTheGameThreadAtTheNextFrameInOrder) {
    std::vector<int> ran;
    std::vector<std::thread::id> where;
    std::thread sdk([&] {
        for (int i = 0; i < 200; ++i)
            rt.mainThread.post([&, i] {
                ran.push_back(i);
                where.push_back(std::this_thread::get_id());
            });
    });
    sdk.join();
    EXPECT_TRUE(ran.empty());  // nothing runs outside a frame
    rt.mainThread.post([&] { rt.mainThread.post([&] { ran.push_back(-1); }); });
    rt.frame(kDt, {});
    ASSERT_EQ(ran.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    for (auto id : where) EXPECT_EQ(id, std::this_thread::get_id());
    rt.frame(kDt, {});  // what was posted while draining comes one frame later
    ASSERT_EQ(ran.size(), 201u);
    EXPECT_EQ(ran.back(), -1);
}

// An answer from another thread that throws (an object it looks for is gone, a library's
// exception) ends only itself, with an error line; what came with it still runs, and so
// does the frame.
TEST_F(RuntimeSteps, WorkFromOtherThreadsThatThrowsIsAnErrorLineAndTheRestGoesOn) {
    std::vector<int> ran;
    std::thread sdk([&] {
        rt.mainThread.post([&] { ran.push_back(1); });
        rt.mainThread.post([&] { script->find("nowhere"); });
        rt.mainThread.post([] { throw std::runtime_error("the callback broke"); });
        rt.mainThread.post([] { throw 42; });
        rt.mainThread.post([&] { ran.push_back(2); });
    });
    sdk.join();
    script->after(0, "A");
    rt.frame(kDt, {});
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("nowhere"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "handed to the game thread: the callback broke");
    EXPECT_EQ(errors[2], "handed to the game thread: an unknown error");
    EXPECT_EQ(errors[0].rfind("handed to the game thread: ", 0), 0u) << errors[0];
    EXPECT_EQ(order(), std::vector<std::string>{"A"});  // the frame went on to its steps
}

// --- frame order ------------------------------------------------------------------------------

TEST_F(RuntimeSteps, OneFrameRunsStartInputUpdatePhysicsTweensDelayedStepsThenDestroys) {
    // Everything below falls due in the same frame, the 30th (0.5 s), which has a physics step.
    GameObject* button = rt.world.create("button");
    button->add<TapButton>()->target = "scene";
    button->get<TapButton>()->step = "Tapped";
    button->add<BoxCollider>();
    button->localPosition = {3, 0, 0};

    GameObject* vol = rt.world.create("vol");
    vol->add<BoxCollider>()->isTrigger = true;
    vol->localPosition = {-3, 0, 0};
    GameObject* visitor = rt.world.create("visitor");
    visitor->add<BoxCollider>();
    visitor->localPosition = {-3, 5, 0};

    GameObject* mover = rt.world.create("mover");
    script->move(*mover).x(1).time(0.5f).then("A");
    script->after(0.5, "Later");
    runUntil(0.5 - kDt);

    auto* probe = vol->add<Probe>();
    probe->journal = &journal;
    visitor->localPosition = {-3, 0, 0};
    rt.world.destroy(*vol);
    InputFrame in;
    in.pointer.push_back({PointerAction::down, 3, 0, true});
    in.pointer.push_back({PointerAction::up, 3, 0, true});
    rt.frame(kDt, in);

    EXPECT_EQ(order(), (std::vector<std::string>{"start", "tap", "update", "trigger", "A", "delayed", "destroy"}));
    for (auto& j : journal) EXPECT_NEAR(j.second, 0.5, 1e-9) << j.first;
}

TEST_F(RuntimeSteps, ComponentAddedAtRunTimeStartsInTheNextFrameBeforeItsFirstUpdate) {
    GameObject* g = rt.world.create("late");
    rt.frame(kDt, {});
    auto* p = g->add<Probe>();
    p->journal = &journal;
    double added = rt.time();
    rt.frame(kDt, {});
    rt.frame(kDt, {});
    ASSERT_EQ(order(), (std::vector<std::string>{"start", "update", "update"}));
    EXPECT_NEAR(timeOf("start"), added + kDt, 1e-9);
    EXPECT_NEAR(timeOf("update"), added + kDt, 1e-9);
}

}  // namespace
}  // namespace dy
