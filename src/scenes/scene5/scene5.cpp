/*
 * Holds the steps that scene 5 adds to the shared box-visit functions: the camera pan, the duck's
 * two legs and the closing window. They take a zero-based index into kBoxes and name the step to
 * run next; the last row's afterClosing leads to Step20 instead of another pan.
 */
#include "scene5.h"

#include <string>

#include "game/next_button.h"
#include "game/scene_list.h"

namespace dy {

void scene5::start() {
    for (const Box& box : kBoxes) {
        disarm(box.visit.window);
        disarm(box.visit.duck);
    }
    // The legs' effects have started their swing by now: controllers start last.
    for (const Box& box : kBoxes) walkLegs(*this, box.visit, false);
    after(1, "CameraMove1");
}

void scene5::cameraMove(int b) {
    move("Main Camera").to(kBoxes[b].visit.cameraX, 0).time(2).delay(0.7f).ease(Ease::linear).then(boxStep("WindowBtnTrue", b));
}

// First leg: up the ramp to the box's doorstep.
void scene5::duckMove(int b) {
    const Box& box = kBoxes[b];
    walkLegs(*this, box.visit, true);
    Vec3 nest = find(box.visit.box).localPosition;
    // The box number is added once more to reach the second leg: for b = 0 the name is
    // "DuckMove11", which runs duckMoveIn(0).
    move(box.visit.duck).to(nest.x - 1.4f, nest.y + 0.31f).time(3).ease(Ease::linear).then(boxStep("DuckMove", b) + std::to_string(b + 1));
}

// Second leg: through the side door onto the nest.
void scene5::duckMoveIn(int b) {
    const Box& box = kBoxes[b];
    walkLegs(*this, box.visit, true);
    Vec3 nest = find(box.visit.box).localPosition;
    // Only x changes: at the first box the duck goes from 1.4 left of the nest to 0.3 left.
    move(box.visit.duck).to(nest.x + box.secondLegOffset, nest.y + 0.31f).time(2).ease(Ease::linear).then(boxStep("WindowBack", b));
}

void scene5::windowBack(int b) {
    const Box& box = kBoxes[b];
    walkLegs(*this, box.visit, false);
    rewardAt(*this, box.closeSound, box.closeBurst, {box.closedX, box.closedY, 0});
    move(box.visit.window).to(box.closedX, box.closedY).time(1).ease(Ease::linear).then(box.afterClosing);
}

void scene5::Step20() {
    log(" Next Buttom Comes in the Scene 5 ... ");
    after(1, "next1");
}

void scene5::next1() {
    particles();
    bounceInNext(*this, 7, -2.16f);
}

void scene5::particles() { cue("nicesound", "spiral3"); }

void scene5::play() { goToScene(rt(), kScene6); }

}  // namespace dy
