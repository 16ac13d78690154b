#pragma once
// What a child can see of an object: the boxes of its shown sprites (its own and its
// children's) against the camera's 9.6 x 5.4 view, and how big a target its collider makes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/particle_system.h"
#include "runtime/runtime.h"
#include "runtime/sprite.h"
#include "runtime/view.h"

namespace dy::test {

struct Box2 {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    void add(Vec2 p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
};

// Round badges that spin: what can be seen of them is their disc, whatever the angle.
inline bool discArt(const std::string& image) {
    return image == "sprites/menu/play_button.svg" || image == "sprites/menu/rate_button.svg";
}

inline Box2 spriteBox(const GameObject& o, const Sprite& s) {
    // The pivot is the point of the picture on the object, measured from its top-left.
    float l = -s.pivot.x * s.size.x, r = (1 - s.pivot.x) * s.size.x;
    float b = -(1 - s.pivot.y) * s.size.y, t = s.pivot.y * s.size.y;
    Affine w = o.worldTransform();
    Box2 box;
    if (discArt(s.image) && s.size.x == s.size.y) {
        Vec2 c = w.apply({(l + r) / 2, (b + t) / 2});
        Vec2 sc = w.scale();
        float radius = s.size.x / 2 * std::max(std::abs(sc.x), std::abs(sc.y));
        box.add({c.x - radius, c.y - radius});
        box.add({c.x + radius, c.y + radius});
        return box;
    }
    for (Vec2 c : {Vec2{l, b}, Vec2{r, b}, Vec2{l, t}, Vec2{r, t}}) box.add(w.apply(c));
    return box;
}

// One line for every shown sprite of the object's tree that reaches past the view's edge
// by more than `slack` units; empty when all of it is in view.
inline std::vector<std::string> cutOffParts(const Runtime& rt, const GameObject& o, float slack = 0.001f) {
    std::vector<std::string> out;
    Vec2 cam = rt.view().camera;
    const float hw = View::kWidth / 2, hh = View::kHeight / 2;
    auto visit = [&](auto& self, const GameObject& g) -> void {
        if (!g.activeInHierarchy()) return;
        if (auto* s = g.get<Sprite>(); s && s->color.a > 0.01f) {
            Box2 b = spriteBox(g, *s);
            if (b.minX < cam.x - hw - slack || b.maxX > cam.x + hw + slack || b.minY < cam.y - hh - slack ||
                b.maxY > cam.y + hh + slack) {
                char buf[200];
                std::snprintf(buf, sizeof buf, "%s: x %.2f..%.2f, y %.2f..%.2f (view x %.2f..%.2f, y %.2f..%.2f)",
                              g.name().c_str(), b.minX, b.maxX, b.minY, b.maxY, cam.x - hw, cam.x + hw, cam.y - hh,
                              cam.y + hh);
                out.push_back(buf);
            }
        }
        for (ObjectHandle h : g.children())
            if (const GameObject* c = rt.world.get(h)) self(self, *c);
    };
    visit(visit, o);
    return out;
}

// The box round every shown sprite of the object's tree; an empty box (min above max)
// when nothing of it shows.
inline Box2 shownBox(const Runtime& rt, const GameObject& o) {
    Box2 box;
    auto visit = [&](auto& self, const GameObject& g) -> void {
        if (!g.activeInHierarchy()) return;
        if (auto* s = g.get<Sprite>(); s && s->color.a > 0.01f) {
            Box2 b = spriteBox(g, *s);
            box.add({b.minX, b.minY});
            box.add({b.maxX, b.maxY});
        }
        for (ObjectHandle h : g.children())
            if (const GameObject* c = rt.world.get(h)) self(self, *c);
    };
    visit(visit, o);
    return box;
}

inline bool overlap(const Box2& a, const Box2& b) {
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

// What a burst covers on screen now: each of its particles still to be seen, as the turned
// square it is drawn in, and whatever pops with it (a reward's star sticker) while it shows.
inline std::vector<Box2> burstCover(const Runtime& rt, const GameObject& o) {
    std::vector<Box2> out;
    if (!o.activeInHierarchy()) return out;
    if (auto* ps = o.get<ParticleSystem>()) {
        for (const ParticleSystem::Particle& p : ps->particles()) {
            float k = p.life > 0 ? p.age / p.life : 1;
            float fade = k < 0.7f ? 1.f : (1 - k) / 0.3f;  // as the renderer fades it
            if (p.color.a * fade <= 0.05f) continue;
            float half = (p.size0 + (p.size1 - p.size0) * k) / 2;
            float r = p.rot * 3.14159265f / 180, reach = half * (std::abs(std::cos(r)) + std::abs(std::sin(r)));
            Box2 b;
            b.add({p.pos.x - reach, p.pos.y - reach});
            b.add({p.pos.x + reach, p.pos.y + reach});
            out.push_back(b);
        }
    }
    for (ObjectHandle h : o.children()) {
        const GameObject* c = rt.world.get(h);
        if (!c || c->get<ParticleSystem>()) continue;  // a burst of its own is looked at on its own
        Box2 b = shownBox(rt, *c);
        if (b.minX <= b.maxX && b.maxX - b.minX > 0.01f) out.push_back(b);
    }
    return out;
}

// How much of a target the bursts hide now: the share of its box (sampled on a 16 x 16
// grid) under some particle or star, and the bursts that hide any of it. What the target
// throws from itself (a tool's spray, a button's own confetti) is left out: it is part of
// the thing, not over it (ownPiecesOver counts it where it must stay clear all the same).
struct Hidden {
    float share = 0;
    std::vector<std::string> by;
};
inline Hidden hiddenBy(const Runtime& rt, const GameObject& target, const Box2& box) {
    constexpr int kGrid = 16;
    std::vector<bool> hit(kGrid * kGrid, false);
    Hidden out;
    rt.world.forEachObject([&](const GameObject& o) {
        if (!o.get<ParticleSystem>()) return;
        for (const GameObject* up = &o; up; up = up->parent())
            if (up == &target) return;
        bool any = false;
        for (const Box2& b : burstCover(rt, o)) {
            if (!overlap(b, box)) continue;
            for (int j = 0; j < kGrid; ++j)
                for (int i = 0; i < kGrid; ++i) {
                    float x = box.minX + (i + 0.5f) / kGrid * (box.maxX - box.minX);
                    float y = box.minY + (j + 0.5f) / kGrid * (box.maxY - box.minY);
                    if (x > b.minX && x < b.maxX && y > b.minY && y < b.maxY) hit[j * kGrid + i] = any = true;
                }
        }
        if (any) out.by.push_back(o.name());
    });
    out.share = static_cast<float>(std::count(hit.begin(), hit.end(), true)) / (kGrid * kGrid);
    return out;
}

// How many pieces of what a target throws from itself lie over the box now: the bursts
// hiddenBy leaves out, for a target that must keep all of itself clear (the next button
// throws its confetti as it arrives, while the child may already reach for it).
inline int ownPiecesOver(const Runtime& rt, const GameObject& target, const Box2& box) {
    int n = 0;
    auto visit = [&](auto& self, const GameObject& g) -> void {
        if (!g.activeInHierarchy()) return;
        if (g.get<ParticleSystem>())
            for (const Box2& b : burstCover(rt, g)) n += overlap(b, box);
        for (ObjectHandle h : g.children())
            if (const GameObject* c = rt.world.get(h)) self(self, *c);
    };
    visit(visit, target);
    return n;
}

// The collider's extent in world units, after the object's scale.
inline Vec2 tapArea(const GameObject& o) {
    auto* c = o.get<BoxCollider>();
    if (!c) return {0, 0};
    Vec2 s = o.worldTransform().scale();
    return {std::abs(c->size.x * s.x), std::abs(c->size.y * s.y)};
}

// Whether any part of the object's shown art can be seen.
inline bool anyPartInView(const Runtime& rt, const GameObject& o) {
    Vec2 cam = rt.view().camera;
    const float hw = View::kWidth / 2, hh = View::kHeight / 2;
    bool seen = false;
    auto visit = [&](auto& self, const GameObject& g) -> void {
        if (!g.activeInHierarchy()) return;
        if (auto* s = g.get<Sprite>(); s && s->color.a > 0.01f) {
            Box2 b = spriteBox(g, *s);
            seen = seen || (b.maxX > cam.x - hw && b.minX < cam.x + hw && b.maxY > cam.y - hh && b.minY < cam.y + hh);
        }
        for (ObjectHandle h : g.children())
            if (const GameObject* c = rt.world.get(h)) self(self, *c);
    };
    visit(visit, o);
    return seen;
}

}  // namespace dy::test
