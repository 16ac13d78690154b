#pragma once

namespace dy {

// Keeps a loop to a frame rate by telling it how long to sleep after each frame. Frames
// are due on a fixed beat, so short sleeps do not add up to a slower game; a loop that
// falls more than a frame behind starts a new beat rather than racing to catch up.
class FramePacer {
public:
    explicit FramePacer(double fps) : period_(fps > 0 ? 1.0 / fps : 0) {}
    // Seconds to wait, given the clock now, at the end of a frame.
    double waitAfterFrame(double now) {
        if (period_ <= 0) return 0;
        if (due_ < 0 || now - due_ > period_) due_ = now;
        due_ += period_;
        return due_ > now ? due_ - now : 0;
    }

private:
    double period_;
    double due_ = -1;
};

}  // namespace dy
