// The one rule both renderers let textures go by: idle ones, oldest-drawn first, only until
// what is in use and what is coming fit the budget.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "runtime/texture_eviction.h"

namespace dy {
namespace {

constexpr uint64_t kFrame = 100;

// Four textures of 10 bytes: drawn long ago, a while ago, in the last frame, and held.
const std::vector<EvictionCandidate> kFour = {
    {1, 10, 40, false},
    {2, 10, 20, false},
    {3, 10, kFrame - 1, false},
    {4, 10, 10, true},
};

struct Case {
    std::string name;
    std::vector<EvictionCandidate> candidates;
    EvictionState state;
    std::vector<TextureId> expected;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TextureEviction : public ::testing::TestWithParam<Case> {};

TEST_P(TextureEviction, LetsGoWhatTheRuleSays) {
    const Case& c = GetParam();
    EXPECT_EQ(texturesToEvict(c.candidates, c.state), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextureEviction,
    ::testing::Values(
        Case{"WithinTheBudgetNothingGoes", kFour, {kFrame, 40, 0, 40}, {}},
        Case{"OldestDrawnGoesFirst", kFour, {kFrame, 40, 0, 30}, {2}},
        Case{"StopsAsSoonAsItFits", kFour, {kFrame, 40, 0, 25}, {2, 1}},
        Case{"WhatIsComingCountsAsIfItWereIn", kFour, {kFrame, 40, 5, 40}, {2}},
        // However far over, what was drawn in this frame or the last stays, and so does
        // what is held: a scene that needs more than the budget keeps what it shows.
        Case{"DrawnLatelyAndHeldStayHoweverFarOver", kFour, {kFrame, 40, 100, 0}, {2, 1}},
        Case{"DrawnInThisFrameStays", {{7, 10, kFrame, false}}, {kFrame, 10, 0, 0}, {}},
        Case{"DrawnTwoFramesAgoIsIdle", {{7, 10, kFrame - 2, false}}, {kFrame, 10, 0, 0}, {7}},
        Case{"NothingEvictableFreesNothing",
             {{5, 10, kFrame, false}, {6, 10, kFrame - 1, false}, {7, 10, 0, true}},
             {kFrame, 30, 0, 5},
             {}},
        Case{"NoCandidatesFreeNothing", {}, {kFrame, 50, 0, 10}, {}},
        // Textures drawn in the same frame go in the renderer's order, so a run is repeatable.
        Case{"TiesGoInTheGivenOrder", {{9, 10, 5, false}, {3, 10, 5, false}, {6, 10, 5, false}}, {kFrame, 30, 0, 10}, {9, 3}},
        // An incoming picture bigger than the whole budget: everything idle goes, and no
        // sum wraps round to look as if it fitted.
        Case{"IncomingBiggerThanTheBudget", kFour, {kFrame, 40, ~size_t{0} - 20, 30}, {2, 1}},
        // The first frames: nothing counts as drawn two frames before frame 0 or 1.
        Case{"EarlyFramesKeepWhatWasJustMade", {{1, 10, 0, false}}, {1, 10, 0, 0}, {}}),
    [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
}  // namespace dy
