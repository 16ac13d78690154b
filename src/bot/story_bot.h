#pragma once
#include <string>

#include "runtime/platform.h"

namespace dy {

class Runtime;
class GameObject;

// Plays as a child would: waits until a hint arrow is shown, then taps the armed target
// under it; taps the menu's play button once it can be pressed and "next" once it has
// landed. It looks only at what is on screen, never at a scene's steps.
class StoryBot {
public:
    void feed(Runtime& rt, InputFrame& in);
    float reactionSeconds = 0.6f;  // a child looks before it taps

private:
    GameObject* choose(Runtime& rt) const;
    std::string seen_;
    double seenAt_ = 0;
    bool releasePending_ = false;
    float upX_ = 0, upY_ = 0;
};

}  // namespace dy
