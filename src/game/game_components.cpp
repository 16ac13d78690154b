#include "game_components.h"

#include "boot_screen.h"
#include "intro_screen.h"
#include "loading_screen.h"
#include "main_menu.h"
#include "parental_gate.h"
#include "runtime/scene_data.h"

namespace dy {

void registerGameScreens(ComponentRegistry& reg) {
    reg.add<Loading>([](Loading& c, Fields& f) {
        c.fallbackSeconds = f.number("fallbackSeconds", c.fallbackSeconds);
        // The app's one switch for the grown-ups' check; the boot screen is where it starts.
        if (f.has("parentalGate")) c.parentalGate = f.flag("parentalGate", true);
    });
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
        f.object("PrivacyOptionsBtn", c.PrivacyOptionsBtn);
        c.storeAddress = f.text("storeAddress", c.storeAddress);
        c.privacyPolicyAddress = f.text("privacyPolicyAddress", c.privacyPolicyAddress);
        if (c.privacyPolicyAddress.empty()) f.fail("privacyPolicyAddress", "must not be empty");
    });
}

}  // namespace dy
