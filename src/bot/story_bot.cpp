#include "story_bot.h"

#include <cmath>

#include "runtime/runtime.h"
#include "runtime/sprite.h"

namespace dy {

namespace {

bool armed(const GameObject& o) {
    auto* t = o.get<TapButton>();
    auto* c = o.get<BoxCollider>();
    return t && t->enabled && c && c->enabled && o.activeInHierarchy();
}

bool isHintArrow(const GameObject& o) {
    const std::string& n = o.name();
    if (n.size() <= 5 || n.compare(0, 5, "Arrow") != 0) return false;
    auto* s = o.get<Sprite>();
    return s && s->color.a > 0.5f && o.activeInHierarchy();
}

bool onScreen(const Runtime& rt, const GameObject& o) {
    Vec2 s = rt.worldToScreen(o.position());
    const View& v = rt.view();
    return s.x >= v.vpX && s.x <= v.vpX + v.vpW && s.y >= v.vpY && s.y <= v.vpY + v.vpH;
}

Vec2 tapPoint(const GameObject& o) {
    if (auto* c = o.get<BoxCollider>()) return o.worldTransform().apply({c->offset.x, c->offset.y});
    Vec3 p = o.position();
    return {p.x, p.y};
}

}  // namespace

GameObject* StoryBot::choose(Runtime& rt) const {
    // The armed target nearest below a shown hint arrow.
    GameObject* best = nullptr;
    float bestD = 1e9f;
    rt.world.forEachObject([&](GameObject& arrow) {
        if (!isHintArrow(arrow)) return;
        Vec3 a = arrow.position();
        rt.world.forEachObject([&](GameObject& t) {
            if (!armed(t) || t.screenSpace()) return;
            Vec2 p = tapPoint(t);
            float d = std::hypot(p.x - a.x, (p.y - a.y) * 0.7f);
            if (p.y > a.y + 0.5f) d += 5;  // arrows point down at their target
            if (d < bestD) bestD = d, best = &t;
        });
    });
    if (best) return best;
    // Buttons a child presses without a hint: the menu's play button and "next".
    for (const char* name : {"play", "next"}) {
        GameObject* o = rt.world.find(name);
        if (o && armed(*o) && onScreen(rt, *o) && !rt.tweens.hasRunning(o->handle(), TweenKind::move)) return o;
    }
    return nullptr;
}

void StoryBot::feed(Runtime& rt, InputFrame& in) {
    if (releasePending_) {
        in.pointer.push_back({PointerAction::up, upX_, upY_, true});
        releasePending_ = false;
        return;
    }
    GameObject* target = choose(rt);
    std::string key = target ? target->name() + "@" + std::to_string(rt.sceneNumber()) : "";
    if (key != seen_) {
        seen_ = key;
        seenAt_ = rt.time();
        return;
    }
    if (!target || rt.time() - seenAt_ < reactionSeconds) return;
    Vec2 p = tapPoint(*target);
    in.pointer.push_back({PointerAction::down, p.x, p.y, true});
    releasePending_ = true;
    upX_ = p.x, upY_ = p.y;
    seenAt_ = rt.time();  // a target that stays armed is tapped again only after another look
}

}  // namespace dy
