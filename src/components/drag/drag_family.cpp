/*
 * Runs the dragging of an object as its DragRole's flags, names and callbacks direct. start()
 * records the home place and draw order, a press stores the gap to the finger and lifts the
 * object, each move shifts it and tests for a drop, and release sends it home. A role that isn't
 * returning skips home, lift and hints, but still follows the finger and raises the same events. A
 * successful placement ends the object in the middle of a drag.
 */
#include "drag_family.h"

#include <charconv>
#include <cstdio>

#include "components/effects/tween_effects.h"

namespace dy {

std::string formatVec3(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

bool DragComponent::passesGate() const {
    const DragRole& r = role();
    if (r.gate.size() == 0) return true;
    for (std::string_view n : r.gate)
        if (gameObject().name() == n) return true;
    return false;
}

// Zero means no usable number: with prefix "egg", "egg12" gives 12, while "egg", "egg1a" and a
// number too big for an int give 0.
int DragComponent::numberInName(std::string_view prefix) const {
    std::string_view name = gameObject().name();
    if (!name.starts_with(prefix)) return 0;
    int n = 0;
    auto digits = name.substr(prefix.size());
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return ec == std::errc() && end == digits.data() + digits.size() ? n : 0;
}

Vec2 DragComponent::localOf(std::string_view name) const {
    Vec3 p = find(name).localPosition;
    return {p.x, p.y};
}

Vec2 DragComponent::worldOf(std::string_view name) const {
    Vec3 p = find(name).position();
    return {p.x, p.y};
}

Vec3 DragComponent::pointerPoint() const {
    // The camera is orthographic, so the depth changes nothing but the z, which the
    // follow step throws away.
    Vec2 w = rt().pointerWorld();
    return {w.x, w.y, screenPoint.z};
}

void DragComponent::setOrder(int order) {
    if (auto* s = gameObject().get<Sprite>()) s->order = order;
}

void DragComponent::start() {
    const DragRole& r = role();
    if (!r.returning) return;
    if (r.onStart) r.onStart(*this);
    GameObject& o = gameObject();
    // Home is kept in the same space that goHome writes back; mixing the two would misplace an
    // object whose parent isn't at the origin.
    pos = r.homeLocal ? o.localPosition : o.position();
    auto* s = o.get<Sprite>();
    sortOrder = s ? s->order : 0;
}

void DragComponent::onPointerDown() {
    const DragRole& r = role();
    GameObject& o = gameObject();
    // Keeps the object from jumping to the finger: at x 2 and pressed at 1.5, the offset is 0.5,
    // so a finger at 3 puts it at 3.5.
    offset = o.position() - pointerPoint();
    held_ = true;
    // Failing the gate doesn't stop the drag, as onPointerDrag() never checks it; only the lift,
    // sound and hints are left out.
    if (!r.returning || !passesGate()) {
        raise(ActionDownEvent);
        return;
    }
    if (r.placementTest) {
        setOrder(400);
        setAlpha(o.name() + "a", 0.3f);
    }
    // Paused rather than stopped, so that onPointerUp() can resume them.
    rt().tweens.pause(o.handle());
    setOrder(r.heldOrder);
    playSound("click");
    if (r.grabExtras) r.grabExtras(*this);
    if (r.hintAtGrab) hide(r.hintAtGrab(*this));
    if (r.guidePoint) {
        Vec2 g = r.guidePoint(*this);
        downArrow(g.x, g.y);
    }
    if (r.logsHome) log(" Down Pos " + formatVec3(pos));
    raise(ActionDownEvent);
}

void DragComponent::onPointerDrag() {
    const DragRole& r = role();
    GameObject& o = gameObject();
    Vec3 target = pointerPoint() + offset;
    o.setPosition({target.x, target.y, 0});
    if (r.placementTest) place_sprites(o.name(), o.name() + "a");
    else if (r.dropTest) r.dropTest(*this);
    raise(ActionMoveEvent);
}

void DragComponent::onPointerUp() {
    const DragRole& r = role();
    held_ = false;
    if (Services* s = rt().platform.services) s->setCursorVisible(true);
    if (!r.returning || (r.gateAtRelease && !passesGate())) {
        raise(ActionUpEvent);
        return;
    }
    GameObject& o = gameObject();
    auto goHome = [&] {
        setOrder(sortOrder);
        if (r.homeLocal) o.localPosition = pos;
        else o.setPosition(pos);
    };
    if (r.placementTest) {
        hide(o.name() + "a");
        goHome();
        rt().tweens.resume(o.handle());
    } else {
        rt().tweens.resume(o.handle());
        goHome();
    }
    if (r.releaseExtras) r.releaseExtras(*this);
    hide("Arrow");
    if (r.hintAtRelease) show(r.hintAtRelease(*this));
    if (r.logsHome) log(" Up Pos " + formatVec3(pos));
    raise(ActionUpEvent);
}

void DragComponent::downArrow(float pX, float pY) {
    GameObject& arrow = find("Arrow");
    Sprite& s = need<Sprite>(arrow, "Arrow");
    s.setAlpha(0);
    rt().tweens.stop(arrow.handle());
    // A fresh effect reads the new place when it starts; stacking two would fight.
    if (auto* e = arrow.get<DownArrowEffect>()) arrow.destroy(e);
    if (auto* e = arrow.get<LeftArrowEffect>()) arrow.destroy(e);
    arrow.setPosition({pX, pY, 0});
    arrow.add<DownArrowEffect>();
    s.setAlpha(1);
}

// Places the piece once its centre is strictly within 0.4 of the outline's on both axes: an
// outline at (2, 1) takes x between 1.6 and 2.4 and y between 0.6 and 1.4. Afterwards
// onPointerDrag() still raises its move event on this component, so it must outlive this call.
void DragComponent::place_sprites(std::string_view first_object, std::string_view second_object) {
    GameObject& first = find(first_object);
    Vec3 f = first.position();
    Vec3 o = find(second_object).position();
    constexpr float kReach = 0.4f;
    if (!(f.x > o.x - kReach && f.y > o.y - kReach && f.x < o.x + kReach && f.y < o.y + kReach)) return;
    const DragRole& r = role();
    std::string placedName = first.name();  // the object goes at the end of the frame
    first.destroy(first.getByType(typeName()));
    setAlpha(first_object, 0);
    setAlpha(second_object, 1);
    if (r.placed) r.placed(*this);
    if (r.reward) r.reward(*this, placedName);
    rt().world.destroy(first);
    hide("Arrow");
    if (!r.hintHiddenOnPlace.empty()) hide(r.hintHiddenOnPlace);
}

}  // namespace dy
