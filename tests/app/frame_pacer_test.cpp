// The window's frame loop on a clock of its own: what a display that paces its frames, one
// that claims to and does not, and one that does not at all make of the pacer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/frame_pacer.h"

namespace dy {
namespace {

// A display as the loop sees it: whether presenting at time t waits for its next refresh.
struct Display {
    double hz;
    std::function<bool(double t)> waitsAt;
};

Display pacesAlways(double hz) {
    return {hz, [](double) { return true; }};
}
Display neverWaits(double hz) {
    return {hz, [](double) { return false; }};
}

struct Frame {
    double endsAt;  // the clock when the pacer is asked
    double wait;
    bool pacing;    // whether the pacer kept the beat itself after it
};

// The loop of src/main.cpp for `seconds` of its clock: a frame's work, the present, the
// pacer's sleep.
std::vector<Frame> play(FramePacer& pacer, const Display& d, double work, double seconds) {
    std::vector<Frame> frames;
    double t = 0;
    while (t < seconds) {
        t += work;
        if (d.waitsAt(t)) t = std::ceil(t * d.hz - 1e-9) / d.hz;  // the next refresh
        double wait = pacer.waitAfterFrame(t);
        EXPECT_GE(wait, 0);
        frames.push_back({t, wait, pacer.pacing()});
        t += wait;
    }
    return frames;
}

struct Span {
    double fps = 0;    // frames a second
    double slept = 0;  // seconds the pacer had the loop sleep
    bool pacingAtEnd = false;
};

Span measure(const std::vector<Frame>& frames, double from, double until) {
    Span s;
    int n = 0;
    for (const Frame& f : frames) {
        if (f.endsAt < from || f.endsAt >= until) continue;
        ++n;
        s.slept += f.wait;
        s.pacingAtEnd = f.pacing;
    }
    s.fps = n / (until - from);
    return s;
}

struct PaceCase {
    const char* name;
    bool vsyncClaimed;
    Display display;
    double work;  // seconds each frame takes before its present
    double fpsLow, fpsHigh;
    bool sleeps;  // whether the pacer has the loop sleep at all once settled
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class FramePacerBehindADisplay : public ::testing::TestWithParam<PaceCase> {};

// From the 10th second to the 60th: past the start, over several looks at the display.
TEST_P(FramePacerBehindADisplay, KeepsToTheDisplaysRateAndNeverWaitsOnAPacingDisplay) {
    const PaceCase& c = GetParam();
    FramePacer pacer = c.vsyncClaimed ? FramePacer::behindVsync(c.display.hz) : FramePacer(60);
    Span r = measure(play(pacer, c.display, c.work, 60), 10, 60);
    EXPECT_GE(r.fps, c.fpsLow);
    EXPECT_LE(r.fps, c.fpsHigh);
    if (c.sleeps) EXPECT_GT(r.slept, 0);
    else EXPECT_EQ(r.slept, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FramePacerBehindADisplay,
    ::testing::Values(
        // The display paces: the pacer only watches, a sleep would cost refreshes.
        PaceCase{"VsyncAt60", true, pacesAlways(60), 0.002, 59.9, 60.1, false},
        PaceCase{"VsyncAt144", true, pacesAlways(144), 0.002, 143.9, 144.1, false},
        PaceCase{"VsyncAt60WithSlowFrames", true, pacesAlways(60), 0.020, 29.9, 30.1, false},
        // A driver that claims vsync and presents at once: kept to the display's rate,
        // give or take the quick frames of each look at the display.
        PaceCase{"ClaimedVsyncAt60", true, neverWaits(60), 0.002, 59, 67, true},
        PaceCase{"ClaimedVsyncAt120", true, neverWaits(120), 0.001, 119, 127, true},
        PaceCase{"ClaimedVsyncWithHeavyFrames", true, neverWaits(60), 0.010, 59, 64, true},
        // Frames slower than the display's rate are left alone.
        PaceCase{"ClaimedVsyncSlowFrames", true, neverWaits(60), 0.030, 33, 33.4, false},
        // No vsync: 60 frames a second, as ever.
        PaceCase{"NoVsync", false, neverWaits(60), 0.002, 59.9, 60.1, true}),
    [](const ::testing::TestParamInfo<PaceCase>& i) { return std::string(i.param.name); });

// A display that pauses its pacing a while (a hidden window on some systems) is paced by
// the game meanwhile, and trusted again once it paces anew.
TEST(FramePacerBehindVsync, TrustsTheDisplayAgainOnceItPacesAnew) {
    FramePacer pacer = FramePacer::behindVsync(60);
    Display gap{60, [](double t) { return t < 5 || t >= 20; }};
    std::vector<Frame> frames = play(pacer, gap, 0.002, 40);
    Span before = measure(frames, 0, 5), during = measure(frames, 7, 20), after = measure(frames, 27, 40);
    EXPECT_EQ(before.slept, 0);
    EXPECT_GE(during.fps, 59);
    EXPECT_LE(during.fps, 67);
    EXPECT_NEAR(after.fps, 60, 0.1);
    EXPECT_EQ(after.slept, 0);
    EXPECT_FALSE(after.pacingAtEnd);
}

// A display with free buffers lets the first frames through at once, then paces: that is
// no reason to pace it.
TEST(FramePacerBehindVsync, AFewEarlyFramesAtTheStartAreNoReasonToPace) {
    FramePacer pacer = FramePacer::behindVsync(60);
    int presents = 0;
    Display buffered{60, [&](double) { return ++presents > 3; }};
    Span s = measure(play(pacer, buffered, 0.002, 10), 0, 10);
    EXPECT_EQ(s.slept, 0);
    EXPECT_FALSE(s.pacingAtEnd);
}

}  // namespace
}  // namespace dy
