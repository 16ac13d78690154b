/*
 * Fills one registry by handing it to each registration function in turn, built-ins first. A new
 * registration function needs its own call in this list before scene data can use its components.
 */
#include "all_components.h"

#include "ads/ad_components.h"
#include "components/registration.h"
#include "game/game_components.h"
#include "runtime/scene_data.h"
#include "scenes/registration.h"

namespace dy {

void registerGameComponents(ComponentRegistry& reg) {
    reg.addBuiltins();
    registerGameScreens(reg);
    registerAdComponents(reg);
    registerScene1(reg);
    registerScene2(reg);
    registerScene3(reg);
    registerScene4(reg);
    registerMini1(reg);
    registerScene5(reg);
    registerScene6(reg);
    registerScene7(reg);
    registerScene8(reg);
    registerScene9(reg);
    registerEffects(reg);
    registerDragFamily(reg);
}

}  // namespace dy
