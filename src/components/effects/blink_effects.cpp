#include "blink_effects.h"

namespace dy {

namespace {
void setOwnAlpha(Component& c, float a) {
    if (auto* s = c.gameObject().get<Sprite>()) s->setAlpha(a);
}
}  // namespace

// A wait of 0 s still yields: the scheduler runs work scheduled during its pass on the
// next frame, so a blink never spins within one frame.
void BlinkEffect::off() {
    setOwnAlpha(*this, 0);
    time = rt().randomFloat(0, 1);
    routine(time, [this] { on(); });
}

void BlinkEffect::on() {
    setOwnAlpha(*this, 1);
    time = rt().randomFloat(0, 1);
    routine(time, [this] { off(); });
}

void ReadyEffect::cycle() {
    routine(0.2, [this] {
        setOwnAlpha(*this, 1);
        routine(0.2, [this] {
            setOwnAlpha(*this, 0);
            cycle();
        });
    });
}

}  // namespace dy
