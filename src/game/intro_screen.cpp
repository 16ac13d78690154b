#include "intro_screen.h"

#include "scene_list.h"

namespace dy {

void laoding::MaskMove() { move("mask").to(4.5f, -2.626f).speed(1.45f).delay(1).ease(Ease::linear).then("Particles"); }

void laoding::Particles() { after(1, "Next1"); }

void laoding::Next1() {
    log(" Loading Scene ..... Completed ");
    ++counterforload;
    rt().loadScene(counterforload == 1 ? kScene1 : kScene2);
}

}  // namespace dy
