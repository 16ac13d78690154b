#include "story_bot.h"

#include <algorithm>
#include <cmath>

#include "components/drag/drag_family.h"
#include "runtime/runtime.h"
#include "runtime/sprite.h"
#include "runtime/view.h"
#include "targets.h"

namespace dy {

namespace {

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

bool draggable(const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    auto* c = o.get<BoxCollider>();
    if (!c || !c->enabled) return false;
    for (auto& comp : o.components())
        if (!comp->destroyed() && dynamic_cast<const DragComponent*>(comp.get())) return true;
    return false;
}

// The point of a held object that does its work: its own trigger volume if it has one
// (the spray under a shower head), else the grab point.
Vec2 workPoint(const Runtime& rt, const GameObject& o) {
    for (ObjectHandle h : o.children()) {
        GameObject* c = rt.world.get(h);
        auto* col = c ? c->get<BoxCollider>() : nullptr;
        if (col && col->isTrigger && c->activeInHierarchy()) return c->worldTransform().apply({col->offset.x, col->offset.y});
    }
    return tapPoint(o);
}

// A sprite shown faintly, as a grab shows the outline of where the piece belongs.
bool faint(const GameObject& o) {
    auto* s = o.get<Sprite>();
    return s && s->color.a > 0.05f && s->color.a < 0.5f && o.activeInHierarchy();
}

// The whole picture of the object lies inside the camera's view, not just its centre.
bool whollyInView(const Runtime& rt, const GameObject& o) {
    auto* s = o.get<Sprite>();
    if (!s) return onScreen(rt, o);
    Vec2 cam = rt.view().camera;
    const float hw = View::kWidth / 2, hh = View::kHeight / 2;
    float l = -s->pivot.x * s->size.x, r = (1 - s->pivot.x) * s->size.x;
    float b = -(1 - s->pivot.y) * s->size.y, t = s->pivot.y * s->size.y;
    Affine w = o.worldTransform();
    for (Vec2 c : {Vec2{l, b}, Vec2{r, b}, Vec2{l, t}, Vec2{r, t}}) {
        Vec2 p = w.apply(c);
        if (p.x < cam.x - hw || p.x > cam.x + hw || p.y < cam.y - hh || p.y > cam.y + hh) return false;
    }
    return true;
}

// Our pictures of broken things say so in their file names ("egg_cracked.svg").
bool looksDamaged(const GameObject& o) {
    auto* s = o.get<Sprite>();
    return s && s->color.a > 0.5f && s->image.find("cracked") != std::string::npos;
}

const GameObject* guideArrow(const Runtime& rt) {
    const GameObject* a = rt.world.find("Arrow");
    auto* s = a ? a->get<Sprite>() : nullptr;
    return s && s->color.a > 0.5f ? a : nullptr;
}

}  // namespace

// One lap over the things under the guide arrow: each sprite that can be touched, and each
// faint outline of a place, left to right on one row and back on the next, as a child scrubs.
float StoryBot::draw(float lo, float hi, float fixed) {
    return rng_ ? std::uniform_real_distribution<float>(lo, hi)(*rng_) : fixed;
}

// Where the finger lands: the middle of the target, or with a seed anywhere in the
// middle part of its collider, as a child's finger lands a little off each time.
Vec2 StoryBot::touchPoint(const GameObject& o) {
    auto* c = o.get<BoxCollider>();
    if (!rng_ || !c) return tapPoint(o);
    float dx = draw(-0.3f, 0.3f, 0) * c->size.x, dy = draw(-0.3f, 0.3f, 0) * c->size.y;
    return o.worldTransform().apply({c->offset.x + dx, c->offset.y + dy});
}

void StoryBot::nextLap(Runtime& rt) {
    lap_.clear();
    lapIndex_ = 0;
    const GameObject* arrow = guideArrow(rt);
    GameObject* held = rt.world.get(held_);
    if (!arrow || !held) return;
    Vec3 a = arrow->position();
    rt.world.forEachObject([&](GameObject& o) {
        if (&o == held || o.parent() == held || !o.activeInHierarchy()) return;
        auto* c = o.get<BoxCollider>();
        bool touchable = c && c->enabled && !c->isTrigger && o.get<Sprite>();
        if (!touchable && !faint(o)) return;
        Vec3 p = o.position();
        if (std::abs(p.x - a.x) < 1.8f && p.y < a.y && p.y > a.y - 3.2f) lap_.push_back({p.x, p.y});
    });
    if (lap_.empty()) lap_.push_back({a.x, a.y - 1.0f});  // a drop spot: bring it under the arrow
    std::sort(lap_.begin(), lap_.end(), [](Vec2 l, Vec2 r) { return l.y > r.y || (l.y == r.y && l.x < r.x); });
    // Rows of about half a unit; every other row runs right to left.
    size_t rowStart = 0;
    bool backwards = firstRowBackwards_;
    for (size_t i = 1; i <= lap_.size(); ++i) {
        if (i == lap_.size() || lap_[rowStart].y - lap_[i].y > 0.45f) {
            std::sort(lap_.begin() + static_cast<long>(rowStart), lap_.begin() + static_cast<long>(i),
                      [backwards](Vec2 l, Vec2 r) { return backwards ? l.x > r.x : l.x < r.x; });
            backwards = !backwards;
            rowStart = i;
        }
    }
}

void StoryBot::rub(Runtime& rt, InputFrame& in) {
    GameObject* held = rt.world.get(held_);
    bool stillDraggable = held && draggable(*held);
    // Another finger (or its press missing the piece) took the hold: let go and look again
    // rather than rub with nothing in hand.
    bool stillHeld = rt.pointerObject() == held_;
    if (!stillDraggable || !stillHeld || rt.time() - heldSince_ > longestHold) {
        in.pointer.push_back({PointerAction::up, finger_.x, finger_.y, true});
        holding_ = false;
        seen_.clear();
        return;
    }
    if (lapIndex_ >= lap_.size()) nextLap(rt);
    if (lap_.empty()) return;
    // The finger moves so that the working part travels to the next point of the lap.
    Vec2 goal = lap_[lapIndex_] - work_;
    Vec2 d = goal - finger_;
    float len = std::hypot(d.x, d.y);
    float step = speed_ * static_cast<float>(rt.deltaTime());
    if (len <= step) {
        finger_ = goal;
        ++lapIndex_;
    } else {
        finger_ = finger_ + Vec2{d.x / len * step, d.y / len * step};
    }
    in.pointer.push_back({PointerAction::move, finger_.x, finger_.y, true});
}

GameObject* StoryBot::choose(Runtime& rt) const {
    // What it has been looking at, if that was in this scene.
    std::string_view eyed;
    if (auto at = seen_.rfind('@'); at != std::string::npos && seen_.substr(at + 1) == std::to_string(rt.sceneNumber()))
        eyed = std::string_view(seen_).substr(0, at);
    // The thing to tap or grab nearest below a shown hint arrow, among what the child can see.
    GameObject* best = nullptr;
    float bestD = 1e9f;
    bool hinted = false;
    rt.world.forEachObject([&](GameObject& arrow) {
        if (!isHintArrow(arrow)) return;
        hinted = true;
        Vec3 a = arrow.position();
        rt.world.forEachObject([&](GameObject& t) {
            if (!(armed(t) || draggable(t)) || t.screenSpace() || !onScreen(rt, t)) return;
            if (rt.tweens.hasRunning(t.handle(), TweenKind::move)) return;
            Vec2 p = tapPoint(t);
            float d = std::hypot(p.x - a.x, (p.y - a.y) * 0.7f);
            if (p.y > a.y + 0.5f) d += 5;  // arrows point down at their target
            // Between targets as near as each other, the one it is already looking at wins,
            // or the choice would flip from frame to frame and the look never end.
            if (t.name() == eyed) d -= 0.3f;
            if (d < bestD) bestD = d, best = &t;
        });
    });
    if (best) return best;
    // Without a hint, a child sorts out what looks broken: a damaged thing it can pick up,
    // once all of it is in sight. It keeps to the one it has been eyeing while that lasts,
    // else takes the one nearest the middle of the view.
    if (!hinted) {
        Vec2 mid = rt.view().camera;
        rt.world.forEachObject([&](GameObject& t) {
            if (!draggable(t) || t.screenSpace() || !looksDamaged(t) || !whollyInView(rt, t)) return;
            Vec2 p = tapPoint(t);
            float d = std::abs(p.x - mid.x);
            if (t.name() == eyed) d = -1;
            if (d < bestD) bestD = d, best = &t;
        });
        if (best) return best;
    }
    // With no arrow shown, a child reaches for what wiggles to be picked up: the leftmost
    // swinging draggable thing in sight.
    rt.world.forEachObject([&](GameObject& t) {
        if (!draggable(t) || t.screenSpace() || !onScreen(rt, t)) return;
        if (rt.tweens.hasRunning(t.handle(), TweenKind::move) || !rt.tweens.hasRunning(t.handle(), TweenKind::rotate)) return;
        Vec2 p = tapPoint(t);
        if (!best || p.x < tapPoint(*best).x) best = &t;
    });
    if (best) return best;
    // The quit dialog, should the Back key have opened it: "no", and play on.
    if (GameObject* no = rt.world.find("no"); no && no->parent() && no->parent()->name() == "pop" && armed(*no) &&
                                              onScreen(rt, *no) && !rt.tweens.hasRunning(no->parent()->handle(), TweenKind::move))
        return no;
    // Buttons a child presses without a hint: the menu's play button, "next", and at the
    // story's end the ending it goes for this time.
    std::string_view ending = endings.empty() ? std::string_view{} : endings[ending_ % endings.size()];
    for (std::string_view name : {std::string_view("play"), std::string_view("next"), ending}) {
        GameObject* o = name.empty() ? nullptr : rt.world.find(name);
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
    if (holding_) return rub(rt, in);
    GameObject* target = choose(rt);
    bool grab = target && draggable(*target);
    std::string key = target ? target->name() + "@" + std::to_string(rt.sceneNumber()) : "";
    if (key != seen_) {
        seen_ = key;
        seenAt_ = rt.time();
        reaction_ = draw(0.35f, 1.1f, reactionSeconds);
        return;
    }
    if (!target || rt.time() - seenAt_ < reaction_) return;
    Vec2 p = touchPoint(*target);
    in.pointer.push_back({PointerAction::down, p.x, p.y, true});
    if (grab) {
        held_ = target->handle();
        holding_ = true;
        heldSince_ = rt.time();
        speed_ = draw(2.0f, 4.5f, fingerSpeed);
        firstRowBackwards_ = draw(0, 1, 1) < 0.5f;
        finger_ = p;
        Vec2 w = workPoint(rt, *target);
        work_ = w - p;
        lap_.clear();
        lapIndex_ = 0;
        return;
    }
    if (!endings.empty() && target->name() == endings[ending_ % endings.size()]) ++ending_;
    releasePending_ = true;
    upX_ = p.x, upY_ = p.y;
    seenAt_ = rt.time();  // a target that stays armed is tapped again only after another look
    reaction_ = draw(0.35f, 1.1f, reactionSeconds);
}

}  // namespace dy
