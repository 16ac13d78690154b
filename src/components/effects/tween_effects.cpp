#include "tween_effects.h"

#include "runtime/runtime.h"

namespace dy {

void startEffectMotion(Component& self, const EffectMotion& m) {
    GameObject& o = self.gameObject();
    o.localEuler.z += m.instantTurn;
    TweenRequest r;
    r.target = o.handle();
    r.kind = m.kind;
    switch (m.target) {
        case EffectMotion::angleZ: r.z = m.a; break;
        case EffectMotion::scaleX: r.x = m.a; break;
        case EffectMotion::scaleXY: r.x = m.a, r.y = m.b; break;
        case EffectMotion::offsetXY: {
            // The bob goes from where the object stands to a point beside it, on the z = 0 plane.
            Vec3 p = o.position();
            r.position = Vec3{p.x + m.a, p.y + m.b, 0};
            break;
        }
    }
    if (m.bySpeed) r.speed = m.timeOrSpeed;
    else r.time = m.timeOrSpeed;
    r.delay = m.delay;
    r.ease = m.ease;
    r.loop = m.loop;
    self.rt().tweens.start(r);
}

}  // namespace dy
