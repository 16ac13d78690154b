/*
 * Reads off an object's components whether it answers a tap or shows as a hint arrow.
 */
#include "targets.h"

#include <string>

#include "components/drag/drag_family.h"
#include "runtime/runtime.h"
#include "runtime/sprite.h"

namespace dy {

bool armed(const GameObject& o) {
    auto* t = o.get<TapButton>();
    auto* c = o.get<BoxCollider>();
    return t && t->enabled && c && c->enabled && o.activeInHierarchy();
}

bool isHintArrow(const GameObject& o) {
    const std::string& n = o.name();
    // The bare "Arrow", the guide arrow, fails here; "Arrow1", six characters long, passes.
    if (n.size() <= 5 || n.compare(0, 5, "Arrow") != 0) return false;
    auto* s = o.get<Sprite>();
    return s && s->color.a > 0.5f && o.activeInHierarchy();
}

}  // namespace dy
