#include "scene5.h"

#include <string>

#include "game/next_button.h"
#include "game/scene_list.h"

namespace dy {

namespace {
// The step of box b (0-based) in the numbering the steps are known by: "WindowMove" + 1.
std::string stepOf(const char* name, int b) { return name + std::to_string(b + 1); }
}  // namespace

void scene5::start() {
    for (const Box& box : kBoxes) {
        disarm(box.window);
        disarm(box.duck);
    }
    // The legs' effects have started their swing by now: controllers start last.
    for (const Box& box : kBoxes) walkLegs(box, false);
    after(1, "CameraMove1");
}

void scene5::cameraMove(int b) {
    move("Main Camera").to(kBoxes[b].cameraX, 0).time(2).delay(0.7f).ease(Ease::linear).then(stepOf("WindowBtnTrue", b));
}

void scene5::windowBtnTrue(int b) {
    show(kBoxes[b].windowArrow);
    arm(kBoxes[b].window);
}

void scene5::windowBtn(int b) {
    const Box& box = kBoxes[b];
    hide(box.windowArrow);
    disarm(box.window);
    Vec3 at = find(box.window).position();
    rewardAt(box.windowSound, box.windowBurst, at.x, at.y);
    after(1, stepOf("WindowMove", b));
}

void scene5::windowMove(int b) {
    const Box& box = kBoxes[b];
    Vec3 open = find(box.openMarker).localPosition;
    move(box.window).to(open.x, open.y).time(1).ease(Ease::linear).then(stepOf("DuckBtnTrue", b));
}

void scene5::duckBtnTrue(int b) {
    const Box& box = kBoxes[b];
    show(box.duckArrow);
    arm(box.duck);
    walkLegs(box, false);
}

void scene5::duckButton(int b) {
    const Box& box = kBoxes[b];
    hide(box.duckArrow);
    disarm(box.duck);
    Vec3 at = find(box.duck).position();
    rewardAt(box.duckSound, box.duckBurst, at.x, at.y);
    after(1, stepOf("DuckMove", b));
}

// First leg: up the ramp to the box's doorstep.
void scene5::duckMove(int b) {
    const Box& box = kBoxes[b];
    walkLegs(box, true);
    Vec3 nest = find(box.box).localPosition;
    move(box.duck).to(nest.x - 1.4f, nest.y + 0.31f).time(3).ease(Ease::linear).then(stepOf("DuckMove", b) + std::to_string(b + 1));
}

// Second leg: through the side door onto the nest.
void scene5::duckMoveIn(int b) {
    const Box& box = kBoxes[b];
    walkLegs(box, true);
    Vec3 nest = find(box.box).localPosition;
    move(box.duck).to(nest.x + box.secondLegOffset, nest.y + 0.31f).time(2).ease(Ease::linear).then(stepOf("WindowBack", b));
}

void scene5::windowBack(int b) {
    const Box& box = kBoxes[b];
    walkLegs(box, false);
    rewardAt(box.closeSound, box.closeBurst, box.closedX, box.closedY);
    move(box.window).to(box.closedX, box.closedY).time(1).ease(Ease::linear).then(box.afterClosing);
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

void scene5::walkLegs(const Box& box, bool on) {
    if (on) {
        resumeTweens(box.leg1);
        resumeTweens(box.leg2);
    } else {
        pauseTweens(box.leg1);
        pauseTweens(box.leg2);
    }
}

// Some bursts serve two boxes (Hit2 cheers the first duck and the second window), so each
// is brought to where its reward happens before it plays.
void scene5::rewardAt(const char* sound, const char* burstName, float x, float y) {
    GameObject& b = find(burstName);
    b.localPosition = {x, y, b.localPosition.z};
    cue(sound, burstName);
}

}  // namespace dy
