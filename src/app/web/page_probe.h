#pragma once
#include <string>

namespace dy {

class Runtime;

// What the browser test reads off the page to play by touch as a child would: the armed
// tap targets and what can be dragged, the hint arrows shown, and where the ad network's
// screen on top wants its tap; in canvas pixels. It is a window on the game, not a way in.
std::string probePage(const Runtime& rt);

}  // namespace dy
