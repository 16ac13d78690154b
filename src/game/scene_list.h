#pragma once
#include "runtime/runtime.h"

namespace dy {

// The scene numbers of the game, in story order; the intro screen stands outside the
// numbered list under the name "intro".
enum SceneNo : int {
    kBootScreen = 0,
    kLoadingScreen = 1,
    kScene1 = 2,
    kScene2 = 3,
    kScene3 = 4,
    kScene4 = 5,
    kMiniGame = 6,
    kScene5 = 7,
    kScene6 = 8,
    kScene7 = 9,
    kScene8 = 10,
    kScene9 = 11,
    kMainMenu = 12,
    kIntro = 13,
};

class SceneList : public SceneCatalog {
public:
    std::optional<SceneEntry> byNumber(int n) const override;
    std::optional<SceneEntry> byName(std::string_view name) const override;
    int fallbackScene() const override { return kMainMenu; }
    void buildDamagedDataScreen(World& world) const override;
};

// Every change of scene after the main menu goes through the loading screen.
void goToScene(Runtime& rt, int number);

}  // namespace dy
