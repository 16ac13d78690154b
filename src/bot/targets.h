#pragma once

namespace dy {

class GameObject;

// What a player reads off the screen: a button that answers a tap now, and a hint arrow that
// is showing. The story bot and the page's probe for the browser test read them the same way.
bool armed(const GameObject& o);
bool isHintArrow(const GameObject& o);

}  // namespace dy
