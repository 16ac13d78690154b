#include "idle_motion.h"

#include <cmath>
#include <random>

#include "runtime/runtime.h"
#include "runtime/sprite.h"

namespace dy {

namespace {
constexpr float kTau = 6.2831853f;

// 0 at rest, 1 at the top of the cycle, smooth both ways.
float rise(float cycles) { return 0.5f - 0.5f * std::cos(kTau * cycles); }
}  // namespace

bool IdleMotion::parseKind(const std::string& s, Kind& out) {
    static const std::pair<const char*, Kind> kinds[] = {{"sway", Kind::sway}, {"breathe", Kind::breathe},
                                                         {"bob", Kind::bob},   {"hop", Kind::hop},
                                                         {"drift", Kind::drift}, {"ripple", Kind::ripple}};
    for (auto& [name, k] : kinds)
        if (s == name) return out = k, true;
    return false;
}

void IdleMotion::start() {
    GameObject& o = gameObject();
    basePos_ = o.localPosition;
    baseScale_ = o.localScale;
    baseEuler_ = o.localEuler;
    if (auto* s = o.get<Sprite>()) baseAlpha_ = s->color.a;
    else if (auto* u = o.get<UIImage>()) baseAlpha_ = u->color.a;
    t0_ = rt().time();
}

void IdleMotion::update() {
    GameObject& o = gameObject();
    float cycles = period > 0 ? static_cast<float>((rt().time() - t0_) / period) + phase : 0;
    switch (kind) {
        case Kind::sway:
            o.localEuler.z = baseEuler_.z + amount * std::sin(kTau * cycles);
            break;
        case Kind::breathe:
            o.localScale.y = baseScale_.y * (1 - amount * rise(cycles));
            break;
        case Kind::bob:
            o.localPosition.y = basePos_.y + amount * std::sin(kTau * cycles);
            break;
        case Kind::hop:
            o.localPosition.y = basePos_.y + amount * std::abs(std::sin(kTau * cycles / 2));
            break;
        case Kind::drift: {
            float travelled = static_cast<float>(rt().time() - t0_) * speed + phase * span;
            if (span > 0) travelled = std::fmod(std::fmod(travelled, span) + span, span) - (speed < 0 ? span : 0);
            o.localPosition.x = basePos_.x + travelled;
            break;
        }
        case Kind::ripple: {
            // A ring that widens from a third of its size and fades as it goes.
            float k = cycles - std::floor(cycles);
            o.localScale.x = baseScale_.x * (0.35f + 0.65f * k);
            o.localScale.y = baseScale_.y * (0.35f + 0.65f * k);
            if (auto* s = o.get<Sprite>()) s->color.a = baseAlpha_ * (1 - k);
            else if (auto* u = o.get<UIImage>()) u->color.a = baseAlpha_ * (1 - k);
            break;
        }
    }
}

// The lid belongs to the picture under it: it shuts only as visibly as that picture is
// shown, sits just above it (also while it is carried high) and crosses over when it flips.
void IdleBlink::follow(bool shutNow) {
    GameObject& o = gameObject();
    auto* lid = o.get<Sprite>();
    GameObject* p = o.parent();
    auto* under = p ? p->get<Sprite>() : nullptr;
    if (!lid) return;
    if (!seen_) baseX_ = o.localPosition.x, seen_ = true;
    lid->color.a = shutNow ? (under ? under->color.a : 1) : 0;
    if (under) {
        lid->order = under->order + 1;
        // A flip mirrors the picture inside its box, so the eye lands as far from the box's
        // other edge as it stood from this one.
        o.localPosition.x = under->flipX ? (1 - 2 * under->pivot.x) * under->size.x - baseX_ : baseX_;
    }
}

void IdleBlink::open() {
    follow(false);
    std::uniform_real_distribution<float> wait(every.x, every.y);
    routine(wait(rt().effectsRandom()), [this] {
        follow(true);
        routine(shut, [this] { open(); });
    });
}

void Parallax::start() { base_ = gameObject().localPosition; }

// The view follows the camera only once the frame's input has been read, so the rest pose
// of the camera is taken at the first update rather than at start.
void Parallax::update() {
    Vec2 cam = rt().view().camera;
    if (!seen_) camera0_ = cam, seen_ = true;
    gameObject().localPosition.x = base_.x + (cam.x - camera0_.x) * depth;
    gameObject().localPosition.y = base_.y + (cam.y - camera0_.y) * depth;
}

}  // namespace dy
