#include "game_components.h"

#include "boot_screen.h"
#include "intro_screen.h"
#include "loading_screen.h"
#include "main_menu.h"
#include "runtime/scene_data.h"

namespace dy {

void registerGameScreens(ComponentRegistry& reg) {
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
}

}  // namespace dy
