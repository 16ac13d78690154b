#include "basket_collider.h"

#include <string>

#include "components/drag/drag_members.h"
#include "game/game_manager.h"
#include "runtime/sprite.h"

namespace dy {

void BasketCollider::onTriggerEnter(BoxCollider& other) {
    if (gameObject().name() != "BasketCollider" || other.gameObject().tag() != "egg") return;
    log(" Basket  And Egg  Collision ");
    // Whatever entered can never count again, even if it comes back.
    other.enabled = false;
    other.gameObject().setTag("Untagged");

    GameManager& gm = GameManager::Instance(rt());
    std::string name = "egg" + std::to_string(gm.EggNum);
    GameObject& egg = find(name);
    need<Sprite>(egg, name).order = 18;
    // Taken from the finger: no release follows, so the egg neither goes home nor wobbles again.
    egg.destroy<s6_Drag1>();
    need<BoxCollider>(egg, name).enabled = false;
    egg.localScale = {1.5f, 1.5f, 1};
    Vec3 cam = find("Main Camera").localPosition;
    egg.localPosition = {cam.x + rt().randomFloat(1.7f, 2.3f), cam.y - 2.2f, 0};
    egg.attach(&find("basket"));

    gm.EggCounter += 1;
    if (gm.EggCounter == 2) {
        callStep("scene6", "CameraMove5");
        hide("Arrow4");
    }
    if (gm.EggCounter == 4) {
        callStep("scene6", "CameraMove6");
        hide("Arrow5");
    }
    if (gm.EggCounter == 6) {
        callStep("scene6", "Step20");
        hide("Arrow6");
        gm.EggCounter = 0;
    }
    if (gm.EggCounter == 1) show("Arrow4");
    if (gm.EggCounter == 3) show("Arrow5");
    if (gm.EggCounter == 5) show("Arrow6");

    hide("Arrow");
    cue("tasksound2", "Hit5");
}

}  // namespace dy
