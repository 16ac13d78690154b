#include "scene6.h"

#include <string>

#include "components/drag/drag_members.h"
#include "components/effects/tween_effects.h"
#include "game/next_button.h"
#include "game/scene_list.h"
#include "runtime/sprite.h"

namespace dy {

namespace {
constexpr const char* kCamera = "Main Camera";
}  // namespace

void scene6::start() {
    for (const Box& box : kBoxes) {
        disarm(box.visit.window);
        disarm(box.visit.duck);
    }
    // The legs' effects have started their swing by now: controllers start last.
    for (const Box& box : kBoxes) walkLegs(*this, box.visit, false);
    after(1, "CameraMove1");
}

void scene6::cameraMove(int b) {
    if (b == 0)
        for (const Box& box : kBoxes) walkLegs(*this, box.visit, false);
    move(kCamera).to(kBoxes[b].visit.cameraX, 0).time(2).delay(0.7f).ease(Ease::linear).then(boxStep("WindowBtnTrue", b));
}

// First leg: off the nest and down the ramp beside the box.
void scene6::duckMove(int b) {
    const Box& box = kBoxes[b];
    walkLegs(*this, box.visit, true);
    Vec3 nest = find(box.visit.box).localPosition;
    move(box.visit.duck)
        .to(nest.x + box.firstLegOffset, nest.y - kWalkDrop)
        .time(3)
        .ease(Ease::linear)
        .then(boxStep("DuckMove", b) + std::to_string(b + 1));
}

// Second leg: away along the ground and out of the view. The legs keep swinging after it,
// and the window stays open: the duck is gone and the eggs are still to be fetched.
void scene6::duckMoveAway(int b) {
    const Box& box = kBoxes[b];
    walkLegs(*this, box.visit, true);
    Vec3 nest = find(box.visit.box).localPosition;
    move(box.visit.duck).to(nest.x + box.secondLegOffset, nest.y - kWalkDrop).time(2).ease(Ease::linear).then(box.afterWalk);
}

void scene6::CameraMove4() {
    log(" Collect Eggs  ");
    // Above the basket's back wall and below its front rim once they land in it.
    for (int n = 1; n <= 6; ++n) need<Sprite>("egg" + std::to_string(n)).order = 18;
    panTo(-4.8f, "BasketMove");
}

void scene6::BasketMove() {
    Vec3 cam = find(kCamera).localPosition;
    move("basket").to(cam.x + 2, cam.y - 2).time(1).ease(Ease::linear).then("addDrag1");
}

void scene6::addDrag1() {
    GameObject& basket = find("basket");
    basket.attach(&find(kCamera));
    // The egg cheer comes out of the basket from now on, wherever the view has gone.
    GameObject& cheer = find("Hit5");
    cheer.setPosition(basket.position());
    cheer.attach(&basket);
    armEggs("Arrow4", 1);
}

void scene6::CameraMove5() { panTo(0, "addDrag2"); }

void scene6::addDrag2() { armEggs("Arrow5", 3); }

void scene6::CameraMove6() { panTo(4.8f, "addDrag3"); }

void scene6::addDrag3() { armEggs("Arrow6", 5); }

void scene6::Step20() {
    log(" Next Button Comes in the scene 6 .... Eggs Lay ");
    after(1, "next1");
}

void scene6::next1() {
    particles();
    bounceInNext(*this, 6.45f, -0.58f);
}

void scene6::particles() { cue("wellsound", "spiral3"); }

void scene6::play() { goToScene(rt(), kScene7); }

void scene6::panTo(float x, const char* then) {
    move(kCamera).to(x, 0).time(2).delay(0.7f).ease(Ease::linear).then(then);
}

void scene6::armEggs(const char* pairArrow, int first) {
    show(pairArrow);
    for (int n = first; n <= first + 1; ++n) {
        std::string name = "egg" + std::to_string(n);
        GameObject& egg = find(name);
        need<BoxCollider>(egg, name).enabled = true;
        egg.add<s6_Drag1>();
        egg.add<ButtonEffect>();
    }
}

}  // namespace dy
