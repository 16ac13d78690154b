// Two games in one process, stepped in turn frame by frame, each play exactly the story it
// plays alone: nothing of one run (scene numbers, counters, ad manager, music, log) may
// reach the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_run_state.h"
#include "app/dump.h"
#include "components/drag/drag_counters.h"
#include "game/game_manager.h"
#include "app/options_run.h"

namespace dy::test {
namespace {

// What a run leaves behind: every log line, the scenes it loaded, its state at the end.
struct Outcome {
    std::vector<std::string> log;
    std::vector<std::string> scenes;
    nlohmann::json dump;
    DragCounters counters;
    int laps = 0;
};

Outcome outcomeOf(OptionsRun& r) {
    Outcome o;
    for (const LogLine& l : r.lines) {
        // A lap's line ends with what it cost on the machine, which no two runs share.
        std::string line = Log::format(l);
        if (l.text.rfind("lap ", 0) == 0) line = line.substr(0, line.find(", run "));
        o.log.push_back(line);
        if (l.text.rfind("load scene ", 0) == 0) o.scenes.push_back(l.text);
    }
    o.dump = dumpState(r.rt());
    o.counters = DragCounters::of(r.rt());
    o.laps = r.app->lapsDone();
    return o;
}

// One frame, unless the run has ended or reached `limit`; whether it goes on.
bool stepUntil(OptionsRun& r, double limit) { return r.rt().time() < limit && r.step(); }

struct PairCase {
    const char* name;
    std::vector<std::string> first, second;
    const char* firstScene;   // the first scene each one loads
    const char* secondScene;
    bool firstHasAds;  // an ad manager of its own (the boot screen brings one)
    double limit;      // game seconds
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class TwoApps : public ::testing::TestWithParam<PairCase> {};

TEST_P(TwoApps, EachPlaysTheStoryItPlaysAloneWhenBothAreSteppedInTurn) {
    const PairCase& c = GetParam();
    Outcome first, second;
    {
        OptionsRun alone(c.first);
        ASSERT_TRUE(alone.started) << alone.app->error();
        while (stepUntil(alone, c.limit)) {
        }
        first = outcomeOf(alone);
    }
    {
        OptionsRun alone(c.second);
        ASSERT_TRUE(alone.started) << alone.app->error();
        while (stepUntil(alone, c.limit)) {
        }
        second = outcomeOf(alone);
    }
    // Two runs that played the same would agree whatever they shared.
    ASSERT_FALSE(first.scenes.empty());
    ASSERT_FALSE(second.scenes.empty());
    EXPECT_EQ(first.scenes.front().rfind(c.firstScene, 0), 0u) << first.scenes.front();
    EXPECT_EQ(second.scenes.front().rfind(c.secondScene, 0), 0u) << second.scenes.front();
    ASSERT_NE(first.log, second.log);

    OptionsRun a(c.first), b(c.second);
    ASSERT_TRUE(a.started && b.started) << a.app->error() << b.app->error();
    // Each has its own ad manager, or none when it never passed the boot screen.
    auto managerOf = [](OptionsRun& r) { return AdRunState::of(r.rt()).manager; };
    bool managersChecked = false;
    for (bool goingA = true, goingB = true; goingA || goingB;) {
        if (goingA) goingA = stepUntil(a, c.limit);
        if (goingB) goingB = stepUntil(b, c.limit);
        if (!managersChecked && a.rt().time() > 20 && b.rt().time() > 20) {
            managersChecked = true;
            EXPECT_NE(managerOf(b), nullptr);
            if (c.firstHasAds)
                EXPECT_NE(managerOf(a), nullptr);
            else
                EXPECT_EQ(managerOf(a), nullptr);
            EXPECT_NE(managerOf(a), managerOf(b));
        }
    }
    EXPECT_TRUE(managersChecked);
    Outcome inTurnA = outcomeOf(a), inTurnB = outcomeOf(b);

    EXPECT_EQ(inTurnA.scenes, first.scenes);
    EXPECT_EQ(inTurnB.scenes, second.scenes);
    EXPECT_EQ(inTurnA.dump["GameManager"], first.dump["GameManager"]);
    EXPECT_EQ(inTurnB.dump["GameManager"], second.dump["GameManager"]);
    for (auto [got, alone] : {std::pair{&inTurnA, &first}, std::pair{&inTurnB, &second}}) {
        EXPECT_EQ(got->counters.PacketCounter, alone->counters.PacketCounter);
        EXPECT_EQ(got->counters.EggNum, alone->counters.EggNum);
        EXPECT_EQ(got->counters.DragNum, alone->counters.DragNum);
        EXPECT_EQ(got->counters.incubatorEggs, alone->counters.incubatorEggs);
        EXPECT_EQ(got->counters.incubatorChicks, alone->counters.incubatorChicks);
        EXPECT_EQ(got->laps, alone->laps);
        EXPECT_EQ(got->dump, alone->dump);  // every object of the scene it stands in, music included
    }
    // Line by line, so a difference shows where it began.
    for (auto [got, alone] : {std::pair{&inTurnA, &first}, std::pair{&inTurnB, &second}}) {
        size_t n = std::min(got->log.size(), alone->log.size());
        size_t i = 0;
        while (i < n && got->log[i] == alone->log[i]) ++i;
        EXPECT_EQ(i, alone->log.size()) << "first difference at line " << i << ":\n  stepped in turn: "
                                        << (i < got->log.size() ? got->log[i] : "(none)")
                                        << "\n  alone:           " << (i < n ? alone->log[i] : "(none)");
        EXPECT_EQ(got->log.size(), alone->log.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TwoApps,
    ::testing::Values(
        // One starts at Scene 1 with no boot screen and so no ad manager; the other from the
        // boot screen through the menu, 20 s behind it.
        PairCase{"SceneOneAndBootScreen",
                 {"--scene", "scene1", "--autoplay"},
                 {"--autoplay"},
                 "load scene 2 ",
                 "load scene 0 ",
                 false,
                 300},
        // Two whole stories from the boot screen, each to its end buttons, played by bots
        // of different seeds over ad networks of their own.
        PairCase{"TwoWholeStories",
                 {"--autoplay", "--seed", "3", "--laps", "1"},
                 {"--autoplay", "--seed", "11", "--laps", "1", "--ads", "fill=0.5,latency=0.4"},
                 "load scene 0 ",
                 "load scene 0 ",
                 true,
                 1100}),
    [](const ::testing::TestParamInfo<PairCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace dy::test
