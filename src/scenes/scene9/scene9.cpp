#include "scene9.h"

#include <string>

#include "components/drag/drag_members.h"
#include "game/game_manager.h"
#include "game/scene_list.h"

namespace dy {

namespace {
std::string numbered(const char* prefix, int n) { return std::string(prefix) + std::to_string(n); }

constexpr const char* kTyres[] = {"tyre1", "tyre2", "tyre3"};
constexpr const char* kEndButtons[] = {"replay", "home", "rateUs"};
constexpr float kTyreSpeed = 360;  // degrees per second
constexpr float kTyreTurns = 1080;
constexpr double kSecondPeep = 0.9;  // seconds after the truck sets off
}  // namespace

void scene9::start() {
    enableEndButtons(false);
    disarm("closed");
    disableCollider("box1");
    playSound("ducksound");
    after(1, "CameraMove1");
}

void scene9::CameraMove1() {
    move("Main Camera").to(kChicksViewX, 0).time(2).delay(0.7f).ease(Ease::linear).then("feed");
}

void scene9::feed() {
    for (int n = 1; n <= kChicks; ++n)
        rotate(numbered("ch", n)).z(-60).time(0.7f).delay(0.1f).ease(Ease::linear).pingPong();
    for (int n = 1; n <= kChicks; ++n) scale(numbered("seed", n)).to(0, 0).time(8).ease(Ease::linear);
    after(1, "addDarg1");
}

void scene9::addDarg1() {
    for (int n = 1; n <= kChicks; ++n) {
        show(numbered("Arrow", n));
        add<s9_Drag1>(numbered("chick", n));
    }
}

void scene9::CameraMove2() {
    GameManager::Instance(rt()).LeftCount = 0;
    GameObject& box = find("box1");
    for (int n = 1; n <= kChicks; ++n) find(numbered("chick", n)).attach(&box);
    move("Main Camera").to(kBoxViewX, 0).time(2).delay(0.7f).ease(Ease::linear).then("ClosedTrue");
}

void scene9::ClosedTrue() {
    stopSound("ducksound");
    show("Arrow10");
    arm("closed");
}

void scene9::ClosedButton() {
    hide("Arrow10");
    disarm("closed");
    setAlpha("box1f", 0);
    setAlpha("box1", 0);
    setAlpha("closed", 1);
    enableCollider("box1");
    for (int n = 1; n <= kChicks; ++n) setAlpha(numbered("chick", n), 0);
    after(0.5, "TruckIn");
}

// The truck's moves also name a time, but a move that gives a speed runs at the speed.
void scene9::driveTruck(float toX, float tyreTurn, const char* then) {
    playSound("trucksound");
    move("truck").to(toX, kTruckY).time(5).speed(kTruckSpeed).ease(Ease::linear).then(then);
    for (const char* tyre : kTyres) rotate(tyre).z(tyreTurn).speed(kTyreSpeed).ease(Ease::linear).loop();
}

void scene9::parkTruck() {
    stopSound("trucksound");
    stopTweens("truck");
    for (const char* tyre : kTyres) pauseTweens(tyre);
}

void scene9::TruckIn() { driveTruck(kTruckStopX, kTyreTurns, "TruckStop"); }

void scene9::TruckStop() {
    parkTruck();
    after(0.5, "addDrag2");
}

void scene9::addDrag2() {
    show("Arrow7");
    add<s9_Drag2>("box1");
}

void scene9::BoxMoveIn() {
    cue("didsound", "Hit4");
    move("box1").to(kBedX, kBedY).time(1).ease(Ease::linear).then("TruckOut");
}

void scene9::TruckOut() {
    cue("bestsound", "spiral6");
    find("box1").attach(&find("truck"));
    driveTruck(kTruckGoneX, -kTyreTurns, "TruckStop2");
    // The chicks call out from the bed as they go, once at the start and once down the road.
    playSound("peep");
    routine(kSecondPeep, [this] { playSound("peep"); });
}

void scene9::TruckStop2() {
    parkTruck();
    after(0.5, "Step20");
}

void scene9::Step20() {
    log(" Next Button Comes in the scene 9 ... Last ");
    // The duck family waits out of sight until the truck has gone, so the field the child
    // emptied fills again with someone waving goodbye.
    if (GameObject* family = rt().world.findAny("endFamily")) family->setActive(true);
    cue("wellsound", "Confetti");
    after(1, "next11");
}

void scene9::bounceIn(const char* button, float x, float y, float spin, const char* then) {
    move(button).to(x, y).time(1).ease(Ease::easeOutBounce).then(then);
    scale(button).to(1.1f, 1.1f).time(0.5f).ease(Ease::easeOutElastic).pingPong();
    rotate(button).z(spin).time(4).delay(0.1f).ease(Ease::easeOutElastic).loop();
}

void scene9::next11() {
    particles();
    bounceIn("replay", 5.75f, -2.2024f, -1080, "move2");
}

void scene9::particles() { cue("yeee", "spiral3"); }

void scene9::move2() { bounceIn("home", 4.7079f, -0.626f, 1080, "move3"); }

void scene9::move3() { bounceIn("rateUs", 3.77f, -2.2024f, -1080, "ssf"); }

void scene9::enableEndButtons(bool on) {
    for (const char* b : kEndButtons) {
        if (on) enableTap(b);
        else disableTap(b);
    }
}

void scene9::ssf() { enableEndButtons(true); }

void scene9::replay() { goToScene(rt(), kScene1); }

void scene9::home() { goToScene(rt(), kMainMenu); }

void scene9::rateUs() { openStorePage(rt(), storeAddress); }

}  // namespace dy
