// The grown-ups' check as rules alone: what a press must do to count, what answers a
// question, what fails one, and the lock-outs that follow failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "game/parental_gate_rules.h"

namespace dy::test {
namespace {

using Rules = ParentalGateRules;

class GateRules : public ::testing::Test {
protected:
    // One finger down on the tile and up again `hold` later; the clock goes on past it.
    void tap(int tile, double hold = 0.4) {
        r.press(0, tile, t);
        t += hold;
        r.lift(0, t);
        t += 0.5;
    }
    void enterDigit(int digit) { tap(r.tileOf(digit)); }
    void answer() {
        for (int d : r.question()) enterDigit(d);
    }
    // Every digit one off the question's: wrong in every place.
    void answerWrong() {
        for (int d : r.question()) enterDigit((d + 1) % 10);
    }
    int firstTile() const { return r.tileOf(r.question()[0]); }

    Rules r{7};
    double t = 100;
};

TEST_F(GateRules, AGrownUpWhoReadsTheQuestionPassesAtTheFirstTry) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Rules rules(seed);
        double at = 0;
        for (int d : rules.question()) {
            rules.press(3, rules.tileOf(d), at);
            rules.advance(at + Rules::kPressSeconds);
            rules.lift(3, at + Rules::kPressSeconds + 0.05);
            at += 1;
        }
        EXPECT_TRUE(rules.passed()) << "seed " << seed;
        EXPECT_EQ(rules.questionsAsked(), 1) << "seed " << seed;
        EXPECT_EQ(rules.failedQuestions(), 0) << "seed " << seed;
    }
}

TEST_F(GateRules, EachTileShowsADifferentDigit) {
    std::array<bool, 10> seen{};
    for (int k = 0; k < Rules::kTiles; ++k) seen[static_cast<size_t>(r.digitOn(k))] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 10);
}

// Presses on the first digit's tile that must enter nothing.
struct NoCount {
    const char* name;
    std::function<void(Rules&, int tile, double t)> press;
};
void PrintTo(const NoCount& c, std::ostream* os) { *os << c.name; }

class SpoiledPresses : public GateRules, public ::testing::WithParamInterface<NoCount> {};

TEST_P(SpoiledPresses, EnterNoDigitAndTheNextRealPressStillCounts) {
    GetParam().press(r, firstTile(), t);
    r.advance(t + 20);
    EXPECT_TRUE(r.entered().empty());
    EXPECT_EQ(r.questionsAsked(), 1);
    t += 20;
    tap(firstTile());
    ASSERT_EQ(r.entered().size(), 1u);
    EXPECT_EQ(r.entered()[0], r.question()[0]);
}

constexpr double kJustShort = Rules::kPressSeconds - 0.01;

INSTANTIATE_TEST_SUITE_P(
    Rules, SpoiledPresses,
    ::testing::Values(
        NoCount{"lifted_just_before_it_counts",
                [](Rules& r, int k, double t) {
                    r.press(0, k, t);
                    r.lift(0, t + kJustShort);
                }},
        NoCount{"slid_off_and_back_and_held_on",
                [](Rules& r, int k, double t) {
                    r.press(0, k, t);
                    r.slide(0, Rules::kNowhere, t + 0.1);
                    r.slide(0, k, t + 0.15);
                    r.lift(0, t + 5);
                }},
        NoCount{"slid_onto_it_from_another_tile",
                [](Rules& r, int k, double t) {
                    r.press(0, (k + 1) % Rules::kTiles, t);
                    r.slide(0, k, t + 0.1);
                    r.lift(0, t + 5);
                }},
        NoCount{"second_finger_on_it_while_one_rests_elsewhere",
                [](Rules& r, int k, double t) {
                    r.press(0, Rules::kNowhere, t);
                    r.press(1, k, t + 0.5);
                    r.lift(1, t + 5);
                    r.lift(0, t + 6);
                }},
        NoCount{"second_finger_joins_the_press",
                [](Rules& r, int k, double t) {
                    r.press(0, k, t);
                    r.press(1, Rules::kNowhere, t + kJustShort);
                    r.lift(1, t + 1);  // the first finger, alone again, still held on
                    r.lift(0, t + 5);
                }},
        NoCount{"two_fingers_on_it_at_once",
                [](Rules& r, int k, double t) {
                    r.press(0, k, t);
                    r.press(1, k, t);
                    r.lift(0, t + 5);
                    r.lift(1, t + 5);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GateRules, AHeldPressEntersOneDigitAtTheMomentItCounts) {
    r.press(0, firstTile(), t);
    r.advance(t + kJustShort);
    EXPECT_TRUE(r.entered().empty());
    EXPECT_NEAR(r.pressProgress(t + kJustShort), kJustShort / Rules::kPressSeconds, 1e-9);
    r.advance(t + Rules::kPressSeconds);
    EXPECT_EQ(r.entered().size(), 1u);
    EXPECT_EQ(r.pressingTile(), -1);  // done: the ring is gone
    r.lift(0, t + 10);
    EXPECT_EQ(r.entered().size(), 1u);
}

// Two gates asked the same question: one is pressed on the right tiles, the other on
// wrong ones. Until the last digit is in, nothing they report differs but the digits.
TEST_F(GateRules, EveryTileAnswersAPressTheSameWayUntilTheAnswerIsComplete) {
    Rules right(11), wrong(11);
    ASSERT_EQ(right.question(), wrong.question());
    double at = 0;
    for (int i = 0; i + 1 < Rules::kDigits; ++i) {
        int d = right.question()[static_cast<size_t>(i)];
        int rt = right.tileOf(d), wt = wrong.tileOf((d + 3) % 10);
        right.press(0, rt, at);
        wrong.press(0, wt, at);
        for (double dt : {0.0, 0.1, 0.2}) {
            EXPECT_EQ(right.pressProgress(at + dt), wrong.pressProgress(at + dt));
            EXPECT_EQ(right.pressingTile() == rt, wrong.pressingTile() == wt);
        }
        right.advance(at + 1);
        wrong.advance(at + 1);
        right.lift(0, at + 1);
        wrong.lift(0, at + 1);
        EXPECT_EQ(right.entered().size(), wrong.entered().size());
        EXPECT_EQ(right.questionsAsked(), wrong.questionsAsked());
        EXPECT_EQ(right.failedQuestions(), wrong.failedQuestions());
        at += 2;
    }
}

TEST_F(GateRules, AWrongAnswerAsksANewQuestionOnShuffledTiles) {
    std::array<int, 10> before{};
    for (int k = 0; k < Rules::kTiles; ++k) before[static_cast<size_t>(k)] = r.digitOn(k);
    auto question = r.question();
    answerWrong();
    EXPECT_FALSE(r.passed());
    EXPECT_EQ(r.failedQuestions(), 1);
    EXPECT_EQ(r.questionsAsked(), 2);
    EXPECT_TRUE(r.entered().empty());
    std::array<int, 10> after{};
    for (int k = 0; k < Rules::kTiles; ++k) after[static_cast<size_t>(k)] = r.digitOn(k);
    EXPECT_NE(before, after);
    EXPECT_NE(question, r.question());
    EXPECT_FALSE(r.locked(t));
    answer();  // the new question is answered as any other
    EXPECT_TRUE(r.passed());
}

TEST_F(GateRules, OnlyTheLastDigitWrongStillFails) {
    for (int i = 0; i + 1 < Rules::kDigits; ++i) enterDigit(r.question()[static_cast<size_t>(i)]);
    enterDigit((r.question()[Rules::kDigits - 1] + 5) % 10);
    EXPECT_FALSE(r.passed());
    EXPECT_EQ(r.failedQuestions(), 1);
}

TEST_F(GateRules, ThreeFailuresInARowLockTheGateForAMinuteAndNothingCountsMeanwhile) {
    answerWrong();
    answerWrong();
    EXPECT_FALSE(r.locked(t));
    answerWrong();
    double lockedAt = t - 0.5 - 0.4 + Rules::kPressSeconds;  // the moment the last digit counted
    ASSERT_TRUE(r.locked(t));
    EXPECT_NEAR(r.lockEnds(), lockedAt + 60, 1e-9);
    EXPECT_EQ(r.lockLength(), 60);
    // The right answer, pressed as a grown-up would, gets nowhere while it lasts.
    answer();
    EXPECT_TRUE(r.entered().empty());
    EXPECT_FALSE(r.passed());
    // A press already down when the lock ends does not count either.
    r.press(0, firstTile(), r.lockEnds() - 0.1);
    r.lift(0, r.lockEnds() + 2);
    EXPECT_TRUE(r.entered().empty());
    t = r.lockEnds() + 3;
    EXPECT_FALSE(r.locked(t));
    answer();
    EXPECT_TRUE(r.passed());
}

TEST_F(GateRules, TheLockHoldsThroughANewQuestion) {
    for (int i = 0; i < Rules::kFailsBeforeLock; ++i) answerWrong();
    ASSERT_TRUE(r.locked(t));
    r.newQuestion();  // the gate closed and opened again
    EXPECT_TRUE(r.locked(t));
    answer();
    EXPECT_FALSE(r.passed());
}

TEST_F(GateRules, EachLockOutInARowWaitsLongerUntilARightAnswer) {
    auto lockOut = [&] {
        for (int i = 0; i < Rules::kFailsBeforeLock; ++i) answerWrong();
        EXPECT_TRUE(r.locked(t));
        double length = r.lockLength();
        t = r.lockEnds();  // waited out exactly
        EXPECT_FALSE(r.locked(t));
        return length;
    };
    for (double expected : {60.0, 300.0, 900.0, 3600.0, 3600.0, 3600.0}) EXPECT_EQ(lockOut(), expected);
    EXPECT_EQ(r.lockOuts(), 6);
    // Two failures, then the right answer: the next lock-out is the short one again.
    answerWrong();
    answerWrong();
    answer();
    ASSERT_TRUE(r.passed());
    r.newQuestion();
    EXPECT_EQ(lockOut(), 60.0);
}

TEST_F(GateRules, ARightAnswerClearsTheFailuresInARow) {
    answerWrong();
    answerWrong();
    answer();
    r.newQuestion();
    answerWrong();
    answerWrong();
    EXPECT_FALSE(r.locked(t));
    EXPECT_EQ(r.failsInARow(), 2);
}

}  // namespace
}  // namespace dy::test
