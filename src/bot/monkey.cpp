#include "monkey.h"

#include "runtime/runtime.h"
#include "runtime/view.h"

namespace dy {

Vec2 Monkey::somewhere(const Runtime& rt) {
    // Anywhere in the camera's view, and now and then a little beyond its edges.
    Vec2 c = rt.view().camera;
    return {c.x + uniform(-0.55f, 0.55f) * View::kWidth, c.y + uniform(-0.55f, 0.55f) * View::kHeight};
}

void Monkey::feed(Runtime& rt, InputFrame& in) {
    double now = rt.time();
    if (holding_) {
        double k = (now - heldSince_) / std::max(1e-3, letGoAt_ - heldSince_);
        if (k >= 1) {
            in.pointer.push_back({PointerAction::up, to_.x, to_.y, true});
            holding_ = false;
        } else {
            Vec2 p = from_ + Vec2{(to_.x - from_.x) * float(k), (to_.y - from_.y) * float(k)};
            in.pointer.push_back({PointerAction::move, p.x, p.y, true});
        }
    }
    if (now < nextAct_) return;
    nextAct_ = now + std::exponential_distribution<double>(1.0 / pause)(rng_);
    Vec2 p = somewhere(rt);
    float pick = uniform(0, 1);
    if (pick < 0.08f) {
        in.backReleased = true;
    } else if (pick < 0.18f) {
        // Down, up and down again before the game sees a frame.
        for (PointerAction a : {PointerAction::down, PointerAction::up, PointerAction::down})
            in.pointer.push_back({a, p.x, p.y, true});
        holding_ = true, heldSince_ = now, letGoAt_ = now + uniform(0.05f, 0.6f), from_ = to_ = p;
    } else {
        // A tap, or a drag to somewhere else; pressed whether or not another finger holds.
        in.pointer.push_back({PointerAction::down, p.x, p.y, true});
        bool drag = pick > 0.55f;
        holding_ = true, heldSince_ = now, from_ = p;
        to_ = drag ? somewhere(rt) : p;
        letGoAt_ = now + (drag ? uniform(0.2f, 1.5f) : uniform(0.03f, 0.25f));
    }
}

}  // namespace dy
