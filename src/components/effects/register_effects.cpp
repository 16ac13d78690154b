#include "components/registration.h"

#include "components/effects/blink_effects.h"
#include "components/effects/idle_motion.h"
#include "components/effects/pointer_effects.h"
#include "components/effects/reward_effects.h"
#include "components/effects/scene_services.h"
#include "components/effects/touch_feedback.h"
#include "components/effects/tween_effects.h"
#include "runtime/scene_data.h"

namespace dy {

void registerEffects(ComponentRegistry& reg) {
    reg.add<ButtonEffect>();
    reg.add<ButtonEffect2>();
    reg.add<ButtonEffect3>();
    reg.add<LoopRotate>();
    reg.add<Rotation>();
    reg.add<ArrowEffect>();
    reg.add<ScaleBtnEffect>();
    reg.add<UpArrowEffect>();
    reg.add<DownArrowEffect>();
    reg.add<LeftArrowEffect>();
    reg.add<RightArrowEffect>();
    reg.add<BlinkEffect>();
    reg.add<ReadyEffect>();
    reg.add<RotateAxix>();
    reg.add<ScrollScript>([](ScrollScript& c, Fields& f) {
        c.speed = f.vec2("speed", c.speed);
        c.direction = f.vec2("direction", c.direction);
    });
    reg.add<bgScrollling>([](bgScrollling& c, Fields& f) { c.speed = f.number("speed", c.speed); });
    reg.add<BgSoundController>();
    reg.add<CollisionScript>();

    // The yard's idle life, touch feedback and rewards: decoration on art objects the
    // scene scripts never name.
    reg.add<IdleMotion>([](IdleMotion& c, Fields& f) {
        std::string kind = f.text("kind", "sway");
        if (!IdleMotion::parseKind(kind, c.kind)) f.fail("kind", "expected sway, breathe, bob, hop, drift or ripple");
        c.amount = f.number("amount", c.amount);
        c.period = f.number("period", c.period);
        if (c.period <= 0) f.fail("period", "must be above 0");
        c.phase = f.number("phase", c.phase);
        c.span = f.number("span", c.span);
        if (c.span < 0) f.fail("span", "must not be below 0");
        c.speed = f.number("speed", c.speed);
    });
    reg.add<IdleBlink>([](IdleBlink& c, Fields& f) {
        c.shut = f.number("shut", c.shut);
        c.every = f.vec2("every", c.every);
        if (c.shut <= 0 || c.every.x <= 0 || c.every.y < c.every.x) f.fail("every", "expected 0 < shortest <= longest wait");
    });
    reg.add<Parallax>([](Parallax& c, Fields& f) { c.depth = f.number("depth", c.depth); });
    reg.add<LivelyArt>([](LivelyArt& c, Fields& f) {
        c.breathe = f.number("breathe", c.breathe);
        c.breathPeriod = f.number("breathPeriod", c.breathPeriod);
        if (c.breathPeriod <= 0) f.fail("breathPeriod", "must be above 0");
        c.glance = f.number("glance", c.glance);
        c.squash = f.number("squash", c.squash);
        if (c.breathe < 0 || c.breathe >= 1) f.fail("breathe", "expected a share from 0 to below 1");
        if (c.squash < 0 || c.squash >= 1) f.fail("squash", "expected a share from 0 to below 1");
    });
    reg.add<TouchFeedback>();
    reg.add<RewardPop>([](RewardPop& c, Fields& f) {
        c.seconds = f.number("seconds", c.seconds);
        if (c.seconds <= 0) f.fail("seconds", "must be above 0");
    });
    reg.add<ArrivalConfetti>();
}

}  // namespace dy
