// What the game shows when its own data is too damaged to reach the main menu: a calm
// screen a parent can read, built in code so it needs no file from data/.
#include "runtime/sprite.h"
#include "scene_list.h"

namespace dy {

void SceneList::buildDamagedDataScreen(World& world) const {
    GameObject* cam = world.create("Main Camera");
    auto& camera = *cam->add<Camera>();
    camera.background = {0.11f, 0.16f, 0.29f, 1};  // the night sky of the story
    const struct {
        const char* name;
        const char* text;
        float y, height;
    } lines[] = {
        {"damaged data", "The game data is damaged.", 0.35f, 0.42f},
        {"damaged data hint", "Please reinstall Duckyard.", -0.45f, 0.28f},
    };
    for (const auto& l : lines) {
        GameObject* o = world.create(l.name);
        o->localPosition = {0, l.y, 0};
        auto& t = *o->add<TextMesh>();
        t.text = l.text;
        t.height = l.height;
        t.color = {1, 0.96f, 0.88f, 1};
    }
}

}  // namespace dy
