#include "dump.h"

#include "game/game_manager.h"
#include "runtime/runtime.h"
#include "runtime/sprite.h"

namespace dy {

namespace {
nlohmann::json vec(Vec3 v) { return {v.x, v.y, v.z}; }

nlohmann::json gameManager(Runtime& rt) {
    const GameManager& g = GameManager::Instance(rt);
    nlohmann::json j;
#define F(name) j[#name] = g.name
    F(b_FirstTimeGame), F(b_IsFirstTime), F(b_ratingDialogShown), F(b_OneDirtDone), F(b_TwoDirtDone);
    F(b_ThreeDirtDone), F(b_FourDirtDone), F(b_FiveDirtDone), F(b_SixDirtDone), F(b_DirstCompleted);
    F(b_SecondTyreDone), F(b_ThirdTyreDone), F(b_FirstTyreDone), F(b_AllTyreDone), F(b_SoapFirstPos);
    F(b_SoapCompleted), F(b_SoapUpdateStopper), F(b_WaterShowerDone), F(b_WaterShowerFirst);
    F(b_WaterCompleted), F(b_TowelDone), F(b_TowelCompleted), F(b_ShinerDone), F(b_ShinerCompleted);
    F(b_CrackFirstDone), F(b_CrackSecondDone), F(b_AllCrackDone), F(b_ExitDialogEnable), F(b_BtnEnabled);
    j["v_LastPosition"] = vec(g.v_LastPosition);
    j["v_CurrentPosition"] = vec(g.v_CurrentPosition);
    F(i_TruckNo), F(i_TruckColorNo), F(i_SelectedCar), F(i_SelectedColor), F(i_SelectedSticker);
    F(i_SelectedAddon), F(i_SelectedLight), F(i_SelectedTyre), F(i_SelectedSmiley), F(i_SelectedBg);
    F(f_StickerX), F(f_StickerY), F(f_SmileyX), F(f_SmileyY), F(f_AddonX), F(f_AddonY);
    F(f_SoapDummyValue), F(f_ShowerDummyValue), F(s_DialogObjectName), F(isCarrotEnabled), F(count);
    F(cement), F(arrow1), F(arrow2), F(arrow3), F(arrow4), F(arrow5), F(arrow6);
    F(exit), F(PacketCounter), F(EggCounter), F(EggNum), F(DragNum), F(LeftCount), F(currentaddnumber);
    F(sceneNumber);
#undef F
    j["HandObject"] = g.HandObject.valid() ? nlohmann::json("set") : nlohmann::json(nullptr);
    return j;
}
}  // namespace

nlohmann::json dumpState(Runtime& rt) {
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
        if (auto* t = o.get<TextMesh>()) j["text"] = t->text;  // the incubator's readouts, the gate's digits
        nlohmann::json comps = nlohmann::json::array();
        for (auto& c : o.components())
            if (!c->destroyed()) comps.push_back(std::string(c->typeName()));
        j["components"] = comps;
        objects.push_back(std::move(j));
    });
    return {{"time", rt.time()},
            {"scene", rt.sceneNumber()},
            {"sceneName", rt.sceneName()},
            {"GameManager", gameManager(rt)},
            {"objects", objects}};
}

}  // namespace dy
