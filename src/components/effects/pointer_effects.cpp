#include "pointer_effects.h"

#include <cmath>
#include <cstdio>

#include "runtime/particle_system.h"

namespace dy {

float RotateAxix::pointerAngle() const {
    // Screen pixels grow downwards; angles are measured with y up, as in the world.
    Vec2 p = rt().pointerScreen();
    Vec2 o = rt().worldToScreen(gameObject().position());
    return std::atan2(o.y - p.y, p.x - o.x) * kRadToDeg;
}

void RotateAxix::onPointerDown() {
    log("123");
    Affine t = gameObject().worldTransform();
    float objectAngle = std::atan2(t.b, t.a) * kRadToDeg;  // the object's own x axis in the world
    baseAngle = pointerAngle() - objectAngle;
}

void RotateAxix::onPointerDrag() {
    GameObject& o = gameObject();
    float world = pointerAngle() - baseAngle;
    float parent = o.parent() ? o.parent()->worldRotationZ() : 0;
    o.localEuler = {0, 0, world - parent};
}

void ScrollScript::update() {
    float dt = static_cast<float>(rt().deltaTime());
    gameObject().translateOwn({speed.x * direction.x * dt, speed.y * direction.y * dt, 0});
}

void bgScrollling::start() {
    if (auto* s = gameObject().get<Sprite>()) savedOffset = s->textureOffset;
    auto& particles = need<ParticleSystem>("collision");
    particles.order = 50;
    particles.play();
}

void bgScrollling::update() {
    float x = static_cast<float>(std::fmod(rt().time() * speed, 1.0));
    if (x < 0) x += 1;  // a negative speed scrolls the other way, still within [0, 1)
    if (x >= 1) x = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    log(std::string("X1 :") + buf);
    if (auto* s = gameObject().get<Sprite>()) s->textureOffset = {x, 0};
}

void bgScrollling::onDisable() {
    if (auto* s = gameObject().get<Sprite>()) s->textureOffset = savedOffset;
}

}  // namespace dy
