#include "dump.h"

#include "game/game_manager.h"
#include "runtime/runtime.h"
#include "runtime/sprite.h"

namespace dy {

namespace {
nlohmann::json vec(Vec3 v) { return {v.x, v.y, v.z}; }

nlohmann::json gameManager() {
    const GameManager& g = GameManager::Instance();
    return {
        {"sceneNumber", g.sceneNumber}, {"exit", g.exit}, {"PacketCounter", g.PacketCounter},
        {"EggCounter", g.EggCounter},   {"EggNum", g.EggNum}, {"DragNum", g.DragNum},
        {"LeftCount", g.LeftCount},     {"currentaddnumber", g.currentaddnumber},
    };
}
}  // namespace

nlohmann::json dumpState(const Runtime& rt) {
    nlohmann::json objects = nlohmann::json::array();
    rt.world.forEachObject([&](const GameObject& o) {
        nlohmann::json j;
        j["name"] = o.name();
        j["tag"] = o.tag();
        j["active"] = o.activeSelf();
        j["activeInHierarchy"] = o.activeInHierarchy();
        j["parent"] = o.parent() ? nlohmann::json(o.parent()->name()) : nlohmann::json(nullptr);
        j["position"] = vec(o.position());
        j["localPosition"] = vec(o.localPosition);
        j["rotationZ"] = o.localEuler.z;
        j["scale"] = vec(o.localScale);
        j["persistent"] = o.persistent();
        if (auto* s = o.get<Sprite>()) {
            j["color"] = {s->color.r, s->color.g, s->color.b, s->color.a};
            j["order"] = s->order;
        }
        if (auto* t = o.get<TapButton>()) j["tapEnabled"] = t->enabled;
        if (auto* u = o.get<UIButton>()) j["tapEnabled"] = u->interactable;
        if (auto* c = o.get<BoxCollider>()) j["colliderEnabled"] = c->enabled;
        if (auto* i = o.get<UIImage>()) j["fill"] = i->fillAmount;
        nlohmann::json comps = nlohmann::json::array();
        for (auto& c : o.components())
            if (!c->destroyed()) comps.push_back(std::string(c->typeName()));
        j["components"] = comps;
        objects.push_back(std::move(j));
    });
    return {{"time", rt.time()},
            {"scene", rt.sceneNumber()},
            {"sceneName", rt.sceneName()},
            {"GameManager", gameManager()},
            {"objects", objects}};
}

}  // namespace dy
