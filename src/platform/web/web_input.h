#pragma once
#include "runtime/platform.h"

namespace dy {

// Touch and mouse as the page's pointer events hand them over (the first finger only, in
// canvas pixels), the Back key and the browser's back gesture. The page calls the
// functions below between frames; each frame takes what has come.
class WebInput : public Input {
public:
    void poll(InputFrame& out) override;
};

}  // namespace dy

extern "C" {
// action: 0 down, 1 move, 2 up
void dy_web_pointer(int action, float x, float y);
void dy_web_back();
}
