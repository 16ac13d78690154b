#include "game_components.h"

#include "ads/ad_components.h"
#include "boot_screen.h"
#include "components/drag/drag_members.h"
#include "components/effects/blink_effects.h"
#include "components/effects/pointer_effects.h"
#include "components/effects/scene_services.h"
#include "components/effects/tween_effects.h"
#include "intro_screen.h"
#include "loading_screen.h"
#include "main_menu.h"
#include "parental_gate.h"
#include "scenes/mini1/mini1.h"
#include "scenes/scene1/scene1.h"
#include "scenes/scene2/scene2.h"
#include "scenes/scene2/tool_triggers.h"
#include "scenes/scene3/scene3.h"
#include "scenes/scene3/sky_follower.h"
#include "scenes/scene4/packet_collider.h"
#include "scenes/scene4/scene4.h"
#include "scenes/scene5/scene5.h"
#include "scenes/scene6/basket_collider.h"
#include "scenes/scene6/scene6.h"
#include "scenes/scene7/balti_collider.h"
#include "scenes/scene7/scene7.h"
#include "scenes/scene8/scene8.h"
#include "scenes/scene9/box_collider1.h"
#include "scenes/scene9/scene9.h"

namespace dy {

void registerGameComponents(ComponentRegistry& reg) {
    reg.addBuiltins();

    reg.add<Loading>([](Loading& c, Fields& f) {
        c.fallbackSeconds = f.number("fallbackSeconds", c.fallbackSeconds);
        c.fallbackLimitSeconds = f.number("fallbackLimitSeconds", c.fallbackLimitSeconds);
        // The app's one switch for the grown-ups' check; the boot screen is where it starts.
        ParentalGate::enabled = f.flag("parentalGate", ParentalGate::enabled);
    });
    reg.add<LoadingScene>([](LoadingScene& c, Fields& f) {
        f.object("fillBar", c.fillBar);
        f.object("loading", c.loading);
        f.object("loadingAd", c.loadingAd);
        if (!f.has("fillBar")) f.fail("fillBar", "missing");
    });
    reg.add<laoding>();
    registerAdComponents(reg);
    reg.add<mainmenu>([](mainmenu& c, Fields& f) {
        f.object("Policy", c.Policy);
        f.object("CloseBtns", c.CloseBtns);
        f.object("PrivacyOptionsBtn", c.PrivacyOptionsBtn);
        c.storeAddress = f.text("storeAddress", c.storeAddress);
    });
    reg.add<scene1>();
    reg.add<scene2>();
    reg.add<ShowerCollider>();
    reg.add<SoapCollider>();
    reg.add<DryerCollider>();
    reg.add<scene3>([](scene3& c, Fields& f) { c.counter = static_cast<int32_t>(f.number("counter", c.counter)); });
    reg.add<SkyFollower>([](SkyFollower& c, Fields& f) {
        f.object("sky", c.sky);
        c.maxAlpha = f.number("maxAlpha", c.maxAlpha);
        c.dayOnly = f.flag("dayOnly", c.dayOnly);
        if (!f.has("sky")) f.fail("sky", "missing");
    });
    reg.add<scene4>([](scene4& c, Fields& f) {
        c.counter = static_cast<int32_t>(f.number("counter", c.counter));
        const std::pair<const char*, ObjectHandle*> ducks[] = {{"duk1", &c.duk1}, {"duk2", &c.duk2}, {"duk3", &c.duk3},
                                                               {"dw1", &c.dw1},   {"dw2", &c.dw2},   {"dw3", &c.dw3}};
        for (const auto& [key, ref] : ducks) {
            f.object(key, *ref);
            if (!f.has(key)) f.fail(key, "missing");
        }
    });
    reg.add<PacketCollider>();
    reg.add<mini1>();
    reg.add<scene5>();
    reg.add<scene6>();
    reg.add<BasketCollider>();
    reg.add<scene7>();
    reg.add<BaltiCollider>();
    reg.add<scene8>([](scene8& c, Fields& f) {
        const std::pair<const char*, ObjectHandle*> readouts[] = {{"days", &c.days}, {"tempp", &c.tempp}, {"hum", &c.hum}};
        for (const auto& [key, ref] : readouts) {
            f.object(key, *ref);
            if (!f.has(key)) f.fail(key, "missing");
        }
    });

    reg.add<scene9>([](scene9& c, Fields& f) { c.storeAddress = f.text("storeAddress", c.storeAddress); });
    reg.add<BoxCollider1>();

    reg.add<ButtonEffect>();
    reg.add<ButtonEffect2>();
    reg.add<ButtonEffect3>();
    reg.add<LoopRotate>();
    reg.add<Rotation>();
    reg.add<ArrowEffect>();
    reg.add<ScaleBtnEffect>();
    reg.add<UpArrowEffect>();
    reg.add<DownArrowEffect>();
    reg.add<LeftArrowEffect>();
    reg.add<RightArrowEffect>();
    reg.add<BlinkEffect>();
    reg.add<ReadyEffect>();
    reg.add<RotateAxix>();
    reg.add<ScrollScript>([](ScrollScript& c, Fields& f) {
        c.speed = f.vec2("speed", c.speed);
        c.direction = f.vec2("direction", c.direction);
    });
    reg.add<bgScrollling>([](bgScrollling& c, Fields& f) { c.speed = f.number("speed", c.speed); });
    reg.add<BgSoundController>();
    reg.add<CollisionScript>();

    // Scenes add the drag members at run time; scene data may carry them too.
    reg.add<Drag>();
    reg.add<DragMixIngredients>();
    reg.add<mini1_Drag1>();
    reg.add<mini1_Drag2>();
    reg.add<mini1_Drag3>();
    reg.add<s2_Drag1>();
    reg.add<s2_Drag2>();
    reg.add<s2_Drag3>();
    reg.add<s4_Drag1>();
    reg.add<s6_Drag1>();
    reg.add<s7_Drag1>();
    reg.add<s8_Drag1>();
    reg.add<s8_Drag2>();
    reg.add<s9_Drag1>();
    reg.add<s9_Drag2>();
}

}  // namespace dy
