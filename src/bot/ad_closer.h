#pragma once
#include "runtime/overlay.h"

namespace dy {

// Gets the autoplaying game past what the ad network puts over it, as a parent would:
// waits until the close button (or the consent button) is there, looks for a moment,
// then taps it once. It speaks to the screen on top, which alone gets input meanwhile.
class AdCloser {
public:
    void feed(const Overlay& top, const View& v, double realDt, InputFrame& in);
    double reactionSeconds = 0.7;

private:
    const Overlay* seen_ = nullptr;
    double waited_ = 0;
    bool releasePending_ = false;
    Vec2 at_;
};

}  // namespace dy
