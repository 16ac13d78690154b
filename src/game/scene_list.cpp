#include "scene_list.h"

#include <array>

#include "game_manager.h"

namespace dy {

namespace {
struct Row {
    int number;
    const char* name;
    const char* file;  // empty: not built yet
};
// Lookups compare the fields and never index by number, so the rows may stand in any order. The
// size must match the rows: a spare one would get number 0 and a null name, which byName() cannot
// compare.
constexpr std::array<Row, 14> kScenes{{
    {kBootScreen, "boot", "scenes/boot.json"},
    {kLoadingScreen, "loading", "scenes/loading.json"},
    {kScene1, "scene1", "scenes/scene1.json"},
    {kScene2, "scene2", "scenes/scene2.json"},
    {kScene3, "scene3", "scenes/scene3.json"},
    {kScene4, "scene4", "scenes/scene4.json"},
    {kMiniGame, "mini1", "scenes/mini1.json"},
    {kScene5, "scene5", "scenes/scene5.json"},
    {kScene6, "scene6", "scenes/scene6.json"},
    {kScene7, "scene7", "scenes/scene7.json"},
    {kScene8, "scene8", "scenes/scene8.json"},
    {kScene9, "scene9", "scenes/scene9.json"},
    {kMainMenu, "mainmenu", "scenes/mainmenu.json"},
    {kIntro, "intro", "scenes/intro.json"},
}};
}  // namespace

std::optional<SceneEntry> SceneList::byNumber(int n) const {
    for (const Row& r : kScenes)
        if (r.number == n) return SceneEntry{r.number, r.name, r.file};
    return std::nullopt;
}

std::optional<SceneEntry> SceneList::byName(std::string_view name) const {
    for (const Row& r : kScenes)
        if (name == r.name) return SceneEntry{r.number, r.name, r.file};
    return std::nullopt;
}

void goToScene(Runtime& rt, int number) {
    GameManager::Instance(rt).sceneNumber = number;
    rt.loadScene(kLoadingScreen);
}

}  // namespace dy
