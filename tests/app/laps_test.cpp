// --laps: a lap is the story reaching its end buttons, counted when Scene 9 arms them,
// whatever the scenes write in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/options_run.h"
#include "game/scene_list.h"
#include "runtime/sprite.h"

namespace dy::test {
namespace {

struct LapCase {
    const char* name;
    std::vector<std::string> args;
};
void PrintTo(const LapCase& c, std::ostream* os) { *os << c.name; }

class Laps : public ::testing::TestWithParam<LapCase> {};

TEST_P(Laps, ALapIsCountedOnceWhenTheEndButtonsAreArmedAndEndsTheRun) {
    OptionsRun r(GetParam().args);
    ASSERT_TRUE(r.started);
    bool endedByLaps = !r.runUntil([] { return false; }, 900);
    EXPECT_TRUE(endedByLaps) << "the run went on past its one lap";
    EXPECT_EQ(r.countOf("lap 1 at the end buttons"), 1u);
    EXPECT_EQ(r.countOf("lap 2 at the end buttons"), 0u);
    // Not on the scene's arrival (its buttons stand armed in the data until its start), nor
    // on its closing line: in the frame the buttons take a tap.
    EXPECT_NEAR(r.timeOf("lap 1 at the end buttons"), r.timeOf("step scene9.ssf"), 1e-6);
    EXPECT_GT(r.timeOf("lap 1 at the end buttons"), std::max(0.0, r.timeOf("load scene 11")) + 10);
}

INSTANTIATE_TEST_SUITE_P(
    From, Laps,
    ::testing::Values(LapCase{"scene9", {"--scene", "scene9", "--autoplay", "--laps", "1", "--ad-network", "none"}},
                      // Scene 9 loaded at the end of a frame, its buttons as the data has them.
                      LapCase{"scene8", {"--scene", "scene8", "--autoplay", "--laps", "1", "--ad-network", "none"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dy::test
