#pragma once
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/handle.h"
#include "runtime/math.h"
#include "runtime/platform.h"

namespace dy {

class Runtime;
class GameObject;

// Plays as a child would: waits until a hint arrow is shown, then taps the armed target
// under it, or grabs the draggable thing under it and rubs it over whatever the guide arrow
// then points at (things to touch, and the faint outline of where the piece goes) until the
// game takes it. With no hint to follow it picks up what looks broken (a cracked egg) once
// it is wholly in sight, or else what swings to be picked up, and takes it under the guide
// arrow. It taps the menu's play button once it can be pressed, "next" once it has landed,
// and at the story's end the end buttons in the order `endings` gives, round and round.
// It looks only at what is on screen, never at a scene's steps.
//
// Given a seed, it plays as a different child each time: how long it looks before it taps,
// where on a target its finger lands, how fast it rubs and which way its first row runs
// all vary, so many seeds walk many paths through the same story.
class StoryBot {
public:
    void feed(Runtime& rt, InputFrame& in);
    void vary(uint32_t seed) { rng_.emplace(seed); }
    float reactionSeconds = 0.6f;  // a child looks before it taps
    float fingerSpeed = 3.0f;      // world units per second while rubbing
    double longestHold = 30;       // a child gives up and lets go
    // The end buttons it picks at the story's end, one per ending, cycling.
    std::vector<std::string> endings{"replay", "home"};

private:
    GameObject* choose(Runtime& rt) const;
    float draw(float lo, float hi, float fixed);
    Vec2 touchPoint(const GameObject& o);
    std::optional<std::mt19937> rng_;
    float reaction_ = 0.6f;  // this look's reaction time
    float speed_ = 3.0f;     // this grab's rubbing speed
    bool firstRowBackwards_ = false;
    void rub(Runtime& rt, InputFrame& in);
    void nextLap(Runtime& rt);
    size_t ending_ = 0;
    std::string seen_;
    double seenAt_ = 0;
    bool releasePending_ = false;
    float upX_ = 0, upY_ = 0;
    // While holding a draggable object.
    bool holding_ = false;
    ObjectHandle held_;
    double heldSince_ = 0;
    Vec2 finger_;
    Vec2 work_;  // from the finger to the part of the object that does the work
    std::vector<Vec2> lap_;
    size_t lapIndex_ = 0;
};

}  // namespace dy
