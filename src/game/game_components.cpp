#include "game_components.h"

#include "boot_screen.h"
#include "components/effects/tween_effects.h"
#include "intro_screen.h"
#include "loading_screen.h"
#include "main_menu.h"
#include "scenes/scene1/scene1.h"

namespace dy {

void registerGameComponents(ComponentRegistry& reg) {
    reg.addBuiltins();

    reg.add<Loading>([](Loading& c, Fields& f) { c.fallbackSeconds = f.number("fallbackSeconds", c.fallbackSeconds); });
    reg.add<LoadingScene>([](LoadingScene& c, Fields& f) {
        f.object("fillBar", c.fillBar);
        f.object("loading", c.loading);
        f.object("loadingAd", c.loadingAd);
        if (!f.has("fillBar")) f.fail("fillBar", "missing");
    });
    reg.add<laoding>();
    reg.add<mainmenu>([](mainmenu& c, Fields& f) {
        f.object("Policy", c.Policy);
        f.object("CloseBtns", c.CloseBtns);
        c.storeAddress = f.text("storeAddress", c.storeAddress);
    });
    reg.add<scene1>();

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
}

}  // namespace dy
