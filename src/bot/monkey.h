#pragma once
#include <cstdint>
#include <random>

#include "runtime/math.h"
#include "runtime/platform.h"

namespace dy {

class Runtime;

// Input no child means but every child gives: taps, drags and scribbles anywhere in view,
// a second finger pressing while another holds, a press lifted and pressed again within
// one frame, and the Back key. It plays alongside the story bot, so a scene must still get
// done with it poking around; repeatable by seed.
class Monkey {
public:
    explicit Monkey(uint32_t seed) : rng_(seed) {}
    void feed(Runtime& rt, InputFrame& in);
    float pause = 1.5f;  // mean game seconds between the monkey's acts

private:
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    Vec2 somewhere(const Runtime& rt);
    std::mt19937 rng_;
    double nextAct_ = 1;
    bool holding_ = false;
    double letGoAt_ = 0;
    Vec2 from_, to_;
    double heldSince_ = 0;
};

}  // namespace dy
