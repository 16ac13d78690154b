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
// The step of box b (0-based) in the numbering the steps are known by: "WindowMove" + 1.
std::string stepOf(const char* name, int b) { return name + std::to_string(b + 1); }
}  // namespace

void scene6::start() {
    for (const Box& box : kBoxes) {
        disarm(box.window);
        disarm(box.duck);
    }
    // The legs' effects have started their swing by now: controllers start last.
    for (const Box& box : kBoxes) walkLegs(box, false);
    after(1, "CameraMove1");
}

void scene6::cameraMove(int b) {
    if (b == 0)
        for (const Box& box : kBoxes) walkLegs(box, false);
    move(kCamera).to(kBoxes[b].cameraX, 0).time(2).delay(0.7f).ease(Ease::linear).then(stepOf("WindowBtnTrue", b));
}

void scene6::windowBtnTrue(int b) {
    show(kBoxes[b].windowArrow);
    arm(kBoxes[b].window);
}

void scene6::windowBtn(int b) {
    const Box& box = kBoxes[b];
    hide(box.windowArrow);
    disarm(box.window);
    rewardAt(box.windowSound, box.windowBurst, find(box.window).position());
    after(1, stepOf("WindowMove", b));
}

void scene6::windowMove(int b) {
    const Box& box = kBoxes[b];
    Vec3 open = find(box.openMarker).localPosition;
    move(box.window).to(open.x, open.y).time(1).ease(Ease::linear).then(stepOf("DuckBtnTrue", b));
}

void scene6::duckBtnTrue(int b) {
    const Box& box = kBoxes[b];
    show(box.duckArrow);
    arm(box.duck);
    walkLegs(box, false);
}

void scene6::duckButton(int b) {
    const Box& box = kBoxes[b];
    hide(box.duckArrow);
    disarm(box.duck);
    rewardAt(box.duckSound, box.duckBurst, find(box.duck).position());
    after(1, stepOf("DuckMove", b));
}

// First leg: off the nest and down the ramp beside the box.
void scene6::duckMove(int b) {
    const Box& box = kBoxes[b];
    walkLegs(box, true);
    Vec3 nest = find(box.box).localPosition;
    move(box.duck)
        .to(nest.x + box.firstLegOffset, nest.y - kWalkDrop)
        .time(3)
        .ease(Ease::linear)
        .then(stepOf("DuckMove", b) + std::to_string(b + 1));
}

// Second leg: away along the ground and out of the view. The legs keep swinging after it,
// and the window stays open: the duck is gone and the eggs are still to be fetched.
void scene6::duckMoveAway(int b) {
    const Box& box = kBoxes[b];
    walkLegs(box, true);
    Vec3 nest = find(box.box).localPosition;
    move(box.duck).to(nest.x + box.secondLegOffset, nest.y - kWalkDrop).time(2).ease(Ease::linear).then(box.afterWalk);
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

void scene6::walkLegs(const Box& box, bool on) {
    if (on) {
        resumeTweens(box.leg1);
        resumeTweens(box.leg2);
    } else {
        pauseTweens(box.leg1);
        pauseTweens(box.leg2);
    }
}

// Some bursts serve two places (Hit4 cheers the second window and the first duck), so each
// is brought to where its reward happens before it plays.
void scene6::rewardAt(const char* sound, const char* burstName, Vec3 at) {
    GameObject& b = find(burstName);
    b.setPosition({at.x, at.y, b.position().z});
    cue(sound, burstName);
}

}  // namespace dy
