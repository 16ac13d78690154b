// Children who cannot read, pressing the grown-ups' check at a child's pace for hundreds of
// hours: the gate's own rules driven event by event (the very class the gate uses), so
// that a thousand hours take a moment. A child must get through less than once in 100
// hours (a grown-up who reads gets through at once: parental_gate_rules_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "game/parental_gate_rules.h"

namespace dy::test {
namespace {

using Rules = ParentalGateRules;

// What the fingers of one gesture do, in time order.
struct FingerEvent {
    double t;
    enum Kind { press, slide, lift } kind;
    int finger;
    int area;
};

// How a child presses: shares of four kinds of gesture, and how often it finds the back
// button (the gate closes; the child opens it again a little later).
struct ChildModel {
    const char* name;
    double tap, hold, slide, twoFingers;
    double backShare;
};

class Child {
public:
    Child(const ChildModel& m, uint32_t seed) : m_(m), random_(seed) {}

    // The next gesture from time t; returns when the next one may start.
    double gesture(double t, std::vector<FingerEvent>& out) {
        out.clear();
        double kind = uniform(0, m_.tap + m_.hold + m_.slide + m_.twoFingers);
        double end;
        if ((kind -= m_.tap) < 0) {
            end = single(t, uniform(0.1, 0.8), false, out);
        } else if ((kind -= m_.hold) < 0) {
            end = single(t, logUniform(0.1, 10), false, out);
        } else if ((kind -= m_.slide) < 0) {
            end = single(t, logUniform(0.3, 10), true, out);
        } else {
            end = twoFingers(t, out);
        }
        std::sort(out.begin(), out.end(), [](const FingerEvent& a, const FingerEvent& b) { return a.t < b.t; });
        // A press every one to three seconds, or as soon as a long one is over.
        return std::max(end + 0.2, t + uniform(1, 3));
    }
    bool findsTheBackButton() { return uniform(0, 1) < m_.backShare; }
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

private:
    // A tile most of the time, else anywhere on the board.
    int area() {
        return uniform(0, 1) < 0.85 ? std::uniform_int_distribution<int>(0, Rules::kTiles - 1)(random_) : Rules::kNowhere;
    }
    double logUniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }
    double single(double t, double hold, bool slides, std::vector<FingerEvent>& out) {
        out.push_back({t, FingerEvent::press, 0, area()});
        if (slides)
            for (double s = t + uniform(0.05, 1.5); s < t + hold; s += uniform(0.05, 1.5))
                out.push_back({s, FingerEvent::slide, 0, area()});
        out.push_back({t + hold, FingerEvent::lift, 0, Rules::kNowhere});
        return t + hold;
    }
    double twoFingers(double t, std::vector<FingerEvent>& out) {
        double second = t + uniform(0, 1.5);
        double lift0 = t + logUniform(0.1, 10), lift1 = second + logUniform(0.1, 10);
        out.push_back({t, FingerEvent::press, 0, area()});
        out.push_back({second, FingerEvent::press, 1, area()});
        out.push_back({lift0, FingerEvent::lift, 0, Rules::kNowhere});
        out.push_back({lift1, FingerEvent::lift, 1, Rules::kNowhere});
        return std::max(lift0, lift1);
    }

    ChildModel m_;
    std::mt19937 random_;
};

struct Outcome {
    double hours = 0;
    int passes = 0, questions = 0, failed = 0, lockOuts = 0, backs = 0;
};

Outcome play(const ChildModel& m, uint32_t seed, double hours) {
    Rules rules(seed);
    Child child(m, seed * 7919u + 1);
    Outcome o;
    std::vector<FingerEvent> events;
    const double end = hours * 3600;
    double t = 0;
    while (t < end) {
        if (child.findsTheBackButton()) {
            // The gate closes; opened again, it shows a new question.
            ++o.backs;
            t += child.uniform(3, 20);
            rules.newQuestion();
            continue;
        }
        double next = child.gesture(t, events);
        for (const FingerEvent& e : events) {
            if (e.kind == FingerEvent::press) rules.press(e.finger, e.area, e.t);
            else if (e.kind == FingerEvent::slide) rules.slide(e.finger, e.area, e.t);
            else rules.lift(e.finger, e.t);
            if (rules.passed()) {
                ++o.passes;  // through: the child would be in the store now; count it and go on
                rules.newQuestion();
            }
        }
        t = next;
        rules.advance(t);
    }
    o.hours = hours;
    o.questions = rules.questionsAsked();
    o.failed = rules.failedQuestions();
    o.lockOuts = rules.lockOuts();
    return o;
}

const ChildModel kChildren[] = {
    {"tapper", 1, 0, 0, 0, 0},
    {"holder", 0, 1, 0, 0, 0},
    {"slider", 0, 0, 1, 0, 0},
    {"two_fingers", 0, 0, 0, 1, 0},
    {"mixed", 0.35, 0.3, 0.2, 0.15, 0.02},
};
constexpr double kHours = 1000;  // for each child
constexpr double kBlindChance = 1e-3;  // 10^-kDigits: no way of pressing does better unread

TEST(GateChildSimulation, ChildrenWhoCannotReadGetThroughLessThanOnceIn100Hours) {
    ASSERT_EQ(std::pow(10.0, -Rules::kDigits), kBlindChance);
    int passes = 0, failed = 0;
    double hours = 0;
    uint32_t seed = 20240611;
    for (const ChildModel& m : kChildren) {
        Outcome o = play(m, seed++, kHours);
        std::printf("[ child    ] %-11s %6.0f h: %6d questions answered wrong, %5d lock-outs, %3d backs, %2d passes: "
                    "%.5f passes/hour\n",
                    m.name, o.hours, o.failed, o.lockOuts, o.backs, o.passes, o.passes / o.hours);
        // The child does reach the end of questions and the lock-outs: the gate was really tried.
        EXPECT_GT(o.failed / o.hours, 2.5) << m.name;
        EXPECT_GT(o.lockOuts, o.hours * 0.8) << m.name;
        // Each child on its own: below one in 100 hours, and so is what the blind chance
        // makes of the questions it managed to answer.
        EXPECT_LT(o.passes / o.hours, 0.01) << m.name;
        EXPECT_LT((o.failed + o.passes) * kBlindChance / o.hours, 0.01) << m.name;
        passes += o.passes;
        failed += o.failed;
        hours += o.hours;
    }
    // The passes agree with the blind chance: a rule that let more through (or none at all
    // because no press ever counted) shows here. Seeded, so the figure is the same each run.
    double expected = (failed + passes) * kBlindChance;
    std::printf("[ children ] %.0f h: %d passes, %.5f passes/hour (%.1f expected from the blind chance)\n", hours,
                passes, passes / hours, expected);
    EXPECT_LT(passes / hours, 0.01);
    EXPECT_GT(passes, expected / 4);
    EXPECT_LT(passes, expected * 4 + 3);
}

}  // namespace
}  // namespace dy::test
