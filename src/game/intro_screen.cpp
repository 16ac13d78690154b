#include "intro_screen.h"

#include "game_manager.h"
#include "scene_list.h"

namespace dy {

int& laoding::counterforload(Runtime& rt) { return GameManager::Instance(rt).introRuns; }

void laoding::MaskMove() { move("mask").to(4.5f, -2.626f).speed(1.45f).delay(1).ease(Ease::linear).then("Particles"); }

void laoding::Particles() { after(1, "Next1"); }

void laoding::Next1() {
    log(" Loading Scene ..... Completed ");
    int runs = ++counterforload(rt());
    rt().loadScene(runs == 1 ? kScene1 : kScene2);
}

}  // namespace dy
