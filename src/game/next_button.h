#pragma once
#include "runtime/controller.h"

namespace dy {

// Every story scene ends the same way: "next" bounces in to its place and keeps pulsing
// until the child taps it.
inline void bounceInNext(Controller& c, float x, float y) {
    c.move("next").to(x, y).time(1).ease(Ease::easeOutBounce).then("");
    c.scale("next").to(1.1f, 1.1f).time(0.5f).ease(Ease::easeInBounce).pingPong();
}

}  // namespace dy
