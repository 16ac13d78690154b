#pragma once
#include "runtime/script_component.h"

namespace dy {

// A big sticker that pops where a success burst goes off: on a child of the burst's
// object, it watches the burst and springs up, turns a little and fades with it. The burst
// is whatever the scene plays with its reward cue, so the pop needs no step of its own.
class RewardPop : public Component {
    DY_COMPONENT(RewardPop)
public:
    float seconds = 1.1f;  // from the pop to gone

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

    static constexpr float kLift = 0.95f;     // units from the burst to the sticker's centre
    static constexpr float kHalfSize = 0.65f;  // half the sticker's height

private:
    bool popAbove(const GameObject& o) const;
    size_t lastCount_ = 0;
    bool wasPlaying_ = false;
    double poppedAt_ = -100;
};

// Throws confetti from a child of the scene's next button the moment the button has come
// wholly into view, once each time it comes in.
class ArrivalConfetti : public Component {
    DY_COMPONENT(ArrivalConfetti)
public:
    void update() override;
    bool wantsUpdate() const override { return true; }

private:
    bool armed_ = false;  // a button that starts in view has not arrived
    bool seen_ = false;
};

}  // namespace dy
