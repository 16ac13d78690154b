#include "touch_feedback.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "runtime/runtime.h"
#include "runtime/sound.h"
#include "runtime/sprite.h"
#include "runtime/world.h"

namespace dy {

namespace {
constexpr float kPi = 3.14159265f;
constexpr double kSquashSeconds = 0.42;
constexpr double kWobbleSeconds = 0.9;
constexpr double kGlanceSeconds = 1.1;
constexpr float kLiftDistance = 0.08f;  // units the thing must travel under the finger to count as carried
constexpr float kCarryTilt = 9;         // degrees it leans while carried

float bump(float k) { return std::sin(kPi * std::clamp(k, 0.f, 1.f)); }
}  // namespace

// The picture changes hands at start, before anything is drawn or touched; the loaded
// scene itself stays as its data says.
void LivelyArt::start() {
    // Neighbours breathe out of step: the phase comes from the name, not the random stream,
    // so the story's draws are not disturbed.
    phase_ = static_cast<float>(std::hash<std::string>{}(gameObject().name()) % 1000) / 1000.f;
    if (!gameObject().get<Sprite>()) gameObject().add<Sprite>();
    if (GameObject* p = owner(); p && !p->get<TouchFeedback>()) p->add<TouchFeedback>();
    mirror();
    baseScale_ = gameObject().localScale;
    baseAngle_ = gameObject().localEuler.z;
    if (glance > 0) scheduleGlance();
}

void LivelyArt::mirror() {
    GameObject* p = owner();
    auto* from = p ? p->get<Sprite>() : nullptr;
    auto* to = gameObject().get<Sprite>();
    if (!from || !to) return;
    // A picture the scene puts on its object later is taken over the same way.
    if (from->image != kBlank) {
        to->image = from->image;
        to->texture = {};
        to->texturePx = 0;
        from->image = kBlank;
        from->texture = {};
        from->texturePx = 0;
    }
    to->size = from->size;
    to->pivot = from->pivot;
    to->color = from->color;
    to->order = from->order;
    to->flipX = from->flipX;
}

void LivelyArt::scheduleGlance() {
    std::uniform_real_distribution<float> wait(2.5f, 6.f);
    routine(wait(rt().effectsRandom()), [this] {
        glanceAt_ = rt().time();
        glanceSign_ = -glanceSign_;
        scheduleGlance();
    });
}

void LivelyArt::press() {
    pressedAt_ = rt().time();
    if (GameObject* p = owner()) pressedPos_ = p->position();
    held_ = true, lifted_ = false;
    if (auto* s = gameObject().get<Sound>(); s && gameObject().activeInHierarchy()) s->play();
}

void LivelyArt::release() {
    if (!held_) return;
    held_ = false;
    if (lifted_) releasedAt_ = rt().time(), dropped_ = true;
    lifted_ = false;
}

void LivelyArt::update() {
    mirror();
    GameObject& o = gameObject();
    double now = rt().time();
    if (held_ && !lifted_)
        if (GameObject* p = owner()) {
            Vec3 d = p->position() - pressedPos_;
            lifted_ = std::hypot(d.x, d.y) > kLiftDistance;
        }

    float sx = 1, sy = 1;
    if (breathe > 0 && breathPeriod > 0) {
        float c = static_cast<float>(now / breathPeriod) + phase_;
        sy *= 1 - breathe * (0.5f - 0.5f * std::cos(2 * kPi * c));
    }
    // Squash flat, spring up tall and narrow, settle.
    float k = static_cast<float>((now - pressedAt_) / kSquashSeconds);
    if (k >= 0 && k < 1) {
        if (k < 0.35f) sy *= 1 - squash * bump(k / 0.35f);
        else if (k < 0.75f) sx *= 1 - 0.8f * squash * bump((k - 0.35f) / 0.4f);
        else sy *= 1 - 0.25f * squash * bump((k - 0.75f) / 0.25f);
    }
    // The picture never grows past its rest size: a scale above it would make the renderer
    // rasterise a new texture for every frame of the motion.
    float top = std::max(sx, sy);
    o.localScale.x = baseScale_.x * sx / top;
    o.localScale.y = baseScale_.y * sy / top;

    float dt = static_cast<float>(rt().deltaTime());
    float lean = lifted_ ? kCarryTilt : 0;
    tilt_ += (lean - tilt_) * std::min(1.f, dt * 14);
    float angle = tilt_;
    float w = static_cast<float>((now - releasedAt_) / kWobbleSeconds);
    if (dropped_ && w >= 0 && w < 1) angle += 12 * std::exp(-4 * w) * std::sin(2 * kPi * 3 * w);
    float g = static_cast<float>((now - glanceAt_) / kGlanceSeconds);
    if (glance > 0 && g >= 0 && g < 1) angle += glanceSign_ * glance * bump(g);
    o.localEuler.z = baseAngle_ + angle;
}

LivelyArt* TouchFeedback::art() const {
    for (ObjectHandle h : gameObject().children())
        if (GameObject* c = gameObject().world().get(h))
            if (auto* a = c->get<LivelyArt>()) return a;
    return nullptr;
}

void TouchFeedback::onPointerDown() {
    if (LivelyArt* a = art()) a->press();
}

void TouchFeedback::onPointerUp() {
    if (LivelyArt* a = art()) a->release();
}

}  // namespace dy
