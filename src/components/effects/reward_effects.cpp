#include "reward_effects.h"

#include <algorithm>
#include <cmath>

#include "runtime/particle_system.h"
#include "runtime/runtime.h"
#include "runtime/sprite.h"
#include "runtime/view.h"

namespace dy {

namespace {
constexpr float kPi = 3.14159265f;

const ParticleSystem* parentBurst(const GameObject& o) {
    GameObject* p = o.parent();
    return p ? p->get<ParticleSystem>() : nullptr;
}

void setAlpha(GameObject& o, float a) {
    if (auto* s = o.get<Sprite>()) s->color.a = a;
}
}  // namespace

// Above the place of success, so the thing that was done stays in sight; below it when
// above would leave the view.
bool RewardPop::popAbove(const GameObject& o) const {
    GameObject* p = o.parent();
    if (!p) return true;
    float top = rt().view().camera.y + View::kHeight / 2;
    return p->position().y + kLift + kHalfSize <= top;
}

void RewardPop::start() {
    setAlpha(gameObject(), 0);
    gameObject().localScale = {0, 0, 1};
}

void RewardPop::update() {
    GameObject& o = gameObject();
    double now = rt().time();
    // A new burst is one that starts playing, or a jump in its particles: a burst fired
    // again while the last one's particles still fly.
    if (const ParticleSystem* b = parentBurst(o)) {
        size_t n = b->particles().size();
        bool playing = b->isPlaying();
        if ((playing && !wasPlaying_) || n > lastCount_ + 2) {
            poppedAt_ = now;
            o.localPosition = {0, popAbove(o) ? kLift : -kLift, o.localPosition.z};
        }
        lastCount_ = n;
        wasPlaying_ = playing;
    }
    float k = static_cast<float>((now - poppedAt_) / seconds);
    if (k < 0 || k >= 1) {
        setAlpha(o, 0);
        o.localScale = {0, 0, 1};
        return;
    }
    // Up in the first fifth with a small overshoot that peaks at full size (never above, so
    // its texture is made once), hold, then shrink away in the last third.
    float s;
    if (k < 0.2f) s = std::sin(0.5f * kPi * k / 0.2f);
    else if (k < 0.3f) s = 1 - 0.12f * std::sin(kPi * (k - 0.2f) / 0.1f);
    else if (k < 0.67f) s = 1;
    else s = 1 - (k - 0.67f) / 0.33f;
    o.localScale = {s, s, 1};
    o.localEuler.z = -12 * std::sin(kPi * std::min(1.f, k / 0.3f));
    setAlpha(o, k < 0.67f ? 1 : 1 - (k - 0.67f) / 0.33f);
}

void ArrivalConfetti::update() {
    GameObject* p = gameObject().parent();
    if (!p) return;
    Vec2 cam = rt().view().camera;
    Vec3 at = p->position();
    // Wholly in view, not merely touching it: the button's picture at rest size inside the
    // edges (its pulse may push it a little past them, as the scene's own tweens do). Its
    // picture, not its point: a button whose pivot is at its foot (Scene 8's, on the straw)
    // would never count as wholly in view at the bottom of the screen.
    Vec2 half{0.5f, 0.5f};
    if (auto* s = p->get<Sprite>()) {
        half = {s->size.x / 2, s->size.y / 2};
        at.x += (0.5f - s->pivot.x) * s->size.x;
        at.y += (s->pivot.y - 0.5f) * s->size.y;
    }
    const float hw = View::kWidth / 2 - half.x + 0.01f, hh = View::kHeight / 2 - half.y + 0.01f;
    const bool active = p->activeInHierarchy();
    const float dx = std::abs(at.x - cam.x), dy = std::abs(at.y - cam.y);
    bool in = active && dx < hw && dy < hh;
    // Gone again only once wholly out of view or put away: a button settling with a bounce
    // dips past the edge and back, and that is still the one arrival.
    bool gone = !active || dx >= View::kWidth / 2 + half.x || dy >= View::kHeight / 2 + half.y;
    if (!seen_) {
        seen_ = true;
        armed_ = !in;
        return;
    }
    if (in && armed_) {
        armed_ = false;
        if (auto* ps = gameObject().get<ParticleSystem>()) ps->play();
    } else if (gone) {
        armed_ = true;
    }
}

}  // namespace dy
