#pragma once

namespace dy {

// Keeps a loop to a frame rate by telling it how long to sleep after each frame. Frames
// are due on a fixed beat, so short sleeps do not add up to a slower game; a loop that
// falls more than a frame behind starts a new beat rather than racing to catch up.
//
// Behind vsync the display is meant to pace the frames, and a sleep of ours on top would
// only make it miss refreshes. But some drivers claim vsync and present at once: the loop
// would then spin at hundreds of frames a second on a phone's battery. So that pacer
// watches how fast the frames really come and keeps the display's beat itself while they
// come faster; now and then it stops to look again, as a window hidden a while may be
// paced once more when it shows.
class FramePacer {
public:
    // Always keeps to `fps`; 0 never waits.
    explicit FramePacer(double fps) : period_(fps > 0 ? 1.0 / fps : 0) {}
    // For a display that is said to pace the frames at `displayHz`.
    static FramePacer behindVsync(double displayHz) {
        FramePacer p(displayHz);
        p.behindVsync_ = true;
        p.watching_ = true;
        return p;
    }

    // Seconds to wait, given the clock now, at the end of a frame.
    double waitAfterFrame(double now) {
        if (period_ <= 0) return 0;
        if (watching_) {
            if (!framesComeTooFast(now)) return 0;
            watching_ = false;
            pacingSince_ = now;
            due_ = -1;
        } else if (behindVsync_ && now - pacingSince_ >= kLookAgainSeconds) {
            watch(now);
            return 0;
        }
        if (due_ < 0 || now - due_ > period_) due_ = now;
        due_ += period_;
        return due_ > now ? due_ - now : 0;
    }

    // Whether it keeps the beat itself at the moment.
    bool pacing() const { return period_ > 0 && !watching_; }

    // Frames watched before deciding whether the display paces them.
    static constexpr int kWatchedFrames = 30;
    // Frames that come this much faster than the display's beat are not paced by it: a
    // display that does pace them may let a few through early (a free buffer at the start),
    // never a run of them.
    static constexpr double kTooFast = 0.75;
    // How long it keeps the beat before it looks at the display again.
    static constexpr double kLookAgainSeconds = 5;

private:
    void watch(double now) {
        watching_ = true;
        watchStart_ = now;
        watched_ = 0;
    }

    // One more frame watched; true when the last kWatchedFrames came too fast.
    bool framesComeTooFast(double now) {
        if (watchStart_ < 0) {
            watch(now);
            return false;
        }
        if (++watched_ < kWatchedFrames) return false;
        double interval = (now - watchStart_) / watched_;
        watch(now);
        return interval < kTooFast * period_;
    }

    double period_;
    double due_ = -1;
    bool behindVsync_ = false;
    bool watching_ = false;   // trusting the display while its frames come at its rate
    double watchStart_ = -1;  // when the frames being watched began
    int watched_ = 0;
    double pacingSince_ = 0;
};

}  // namespace dy
