#include "components/registration.h"

#include "components/effects/blink_effects.h"
#include "components/effects/pointer_effects.h"
#include "components/effects/scene_services.h"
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
}

}  // namespace dy
