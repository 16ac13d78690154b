#pragma once
#include <optional>

#include "runtime/overlay.h"

namespace dy {

// A screen the simulated network puts over the game (a full-screen ad, the consent form).
class SimScreen : public Overlay {
public:
    // Where a parent taps to move on (the close button, the consent button), in screen
    // pixels, once it can be tapped.
    virtual std::optional<Vec2> parentTap(const View& v) const = 0;
    bool finished() const { return finished_; }
    bool blocking() const override { return !finished_; }

protected:
    bool finished_ = false;
};

}  // namespace dy
