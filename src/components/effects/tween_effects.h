#pragma once
#include "runtime/component.h"
#include "runtime/tween.h"

namespace dy {

// The decorative motions: each starts one tween on its own object when it starts and does
// nothing more, so removing the component leaves the motion running until the object's
// tweens are paused or stopped.
struct EffectMotion {
    float instantTurn;  // degrees about z, applied at once before the tween
    TweenKind kind;
    enum Target : uint8_t { angleZ, scaleX, scaleXY, offsetXY } target;
    float a, b;  // angle, scale or offset
    bool bySpeed;
    float timeOrSpeed;
    float delay;
    Ease ease;
    TweenLoop loop;
};

void startEffectMotion(Component& self, const EffectMotion& m);

#define DY_TWEEN_EFFECT(NAME, ...)                                          \
    class NAME : public Component {                                         \
        DY_COMPONENT(NAME)                                                  \
    public:                                                                 \
        static constexpr EffectMotion kMotion{__VA_ARGS__};                 \
        void start() override { startEffectMotion(*this, kMotion); }       \
    };

using M = EffectMotion;
DY_TWEEN_EFFECT(ButtonEffect, 5, TweenKind::rotate, M::angleZ, -5, 0, true, 45, 0, Ease::linear, TweenLoop::pingPong)
DY_TWEEN_EFFECT(ButtonEffect2, 5, TweenKind::rotate, M::angleZ, -35, 0, true, 150, 0, Ease::linear, TweenLoop::pingPong)
DY_TWEEN_EFFECT(ButtonEffect3, 5, TweenKind::rotate, M::angleZ, -35, 0, true, 150, 0.12f, Ease::linear, TweenLoop::pingPong)
DY_TWEEN_EFFECT(LoopRotate, 0, TweenKind::rotate, M::angleZ, -1080, 0, true, 45, 0, Ease::linear, TweenLoop::loop)
DY_TWEEN_EFFECT(Rotation, 5, TweenKind::rotate, M::angleZ, -15000, 0, true, 20, 0, Ease::linear, TweenLoop::none)
DY_TWEEN_EFFECT(ArrowEffect, 0, TweenKind::scale, M::scaleX, 0.98f, 0, true, 0.1f, 0, Ease::linear, TweenLoop::pingPong)
DY_TWEEN_EFFECT(ScaleBtnEffect, 0, TweenKind::scale, M::scaleXY, 1.1f, 1.1f, false, 0.5f, 0, Ease::easeOutElastic, TweenLoop::pingPong)
DY_TWEEN_EFFECT(UpArrowEffect, 0, TweenKind::move, M::offsetXY, 0, 0.2f, false, 0.5f, 0, Ease::easeOutSine, TweenLoop::pingPong)
DY_TWEEN_EFFECT(DownArrowEffect, 0, TweenKind::move, M::offsetXY, 0, -0.2f, false, 0.5f, 0, Ease::easeOutSine, TweenLoop::pingPong)
DY_TWEEN_EFFECT(LeftArrowEffect, 0, TweenKind::move, M::offsetXY, 0.2f, 0, false, 0.5f, 0, Ease::easeOutSine, TweenLoop::pingPong)
DY_TWEEN_EFFECT(RightArrowEffect, 0, TweenKind::move, M::offsetXY, -0.2f, 0, false, 0.5f, 0, Ease::easeOutSine, TweenLoop::pingPong)

#undef DY_TWEEN_EFFECT

}  // namespace dy
