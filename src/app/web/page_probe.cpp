#include "app/web/page_probe.h"

#include <nlohmann/json.hpp>

#include "ads/sim/sim_screen.h"
#include "bot/targets.h"
#include "components/drag/drag_family.h"
#include "runtime/runtime.h"
#include "runtime/sprite.h"

namespace dy {

namespace {

bool draggable(const GameObject& o) {
    auto* c = o.get<BoxCollider>();
    if (!o.activeInHierarchy() || !c || !c->enabled) return false;
    for (auto& comp : o.components())
        if (!comp->destroyed() && dynamic_cast<const DragComponent*>(comp.get())) return true;
    return false;
}

nlohmann::json at(const View& v, const GameObject& o, Vec2 world) {
    Vec2 s = v.worldToScreen(world, o.screenSpace());
    bool inView = s.x >= v.vpX && s.x <= v.vpX + v.vpW && s.y >= v.vpY && s.y <= v.vpY + v.vpH;
    return {{"name", o.name()}, {"x", s.x}, {"y", s.y}, {"inView", inView}};
}

}  // namespace

std::string probePage(const Runtime& rt) {
    using nlohmann::json;
    const View& v = rt.view();
    json targets = json::array(), arrows = json::array();
    rt.world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        bool tap = armed(o), drag = !tap && draggable(o);
        if (tap || drag) {
            auto* c = o.get<BoxCollider>();
            json t = at(v, o, o.worldTransform().apply({c->offset.x, c->offset.y}));
            t["drag"] = drag;
            t["moving"] = rt.tweens.hasRunning(o.handle(), TweenKind::move);
            targets.push_back(std::move(t));
        }
        if (isHintArrow(o)) {
            Vec3 p = o.position();
            arrows.push_back(at(v, o, {p.x, p.y}));
        }
    });
    json overlay = nullptr;
    for (Overlay* o : rt.overlays) {
        auto* screen = dynamic_cast<const SimScreen*>(o);
        if (!screen || !screen->blocking()) continue;
        overlay = json::object();
        if (auto tap = screen->parentTap(v)) overlay = {{"x", tap->x}, {"y", tap->y}};
    }
    json out = {{"scene", rt.sceneNumber()}, {"time", rt.time()}, {"frame", rt.frameIndex()},
                {"targets", std::move(targets)}, {"arrows", std::move(arrows)}, {"overlay", std::move(overlay)},
                // Whatever an ad network draws over the game, banners too: none without one.
                {"overlays", rt.overlays.size()}};
    return out.dump();
}

}  // namespace dy
