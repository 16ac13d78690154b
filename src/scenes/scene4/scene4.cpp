#include "scene4.h"

#include "components/drag/drag_members.h"
#include "game/game_manager.h"
#include "game/next_button.h"
#include "game/scene_list.h"

namespace dy {

namespace {
constexpr float kHomeX = 8.58f, kHomeY = -1.6f;  // where the packet waits to be grabbed
constexpr const char* kCamera = "Main Camera";
constexpr const char* kLegs[] = {"f1", "ff1", "f2", "ff2", "f3", "ff3"};
}  // namespace

// The pecking ducks wait out of sight until the walking ducks reach the plates.
void scene4::awake() {
    for (ObjectHandle h : {dw1, dw2, dw3}) setActive(h, false);
}

void scene4::setActive(ObjectHandle h, bool on) const {
    GameObject* o = rt().world.get(h);
    // A handle that no longer leads to an object aborts the step instead of being dereferenced.
    if (!o) throw StepAbort{"a duck held by scene4 is gone"};
    o->setActive(on);
}

void scene4::start() {
    counter = 0;
    closeHouse(*this);
    playSound("ducksound");
    after(1, "PacketIn");
}

void scene4::PacketIn() {
    if (++counter > 3) {
        counter = 0;
        GameManager::Instance(rt()).PacketCounter = 0;
        after(1, "PacketOut");
        return;
    }
    GameManager::Instance(rt()).PacketCounter = counter;
    enableCollider(numbered("plate"));
    move("packet").to(kHomeX, kHomeY).time(1).ease(Ease::linear).then("addDrag1");
}

void scene4::addDrag1() {
    show("Arrow3");
    // Added anew for each plate, because PacketCollider destroys the component when the packet
    // lands.
    add<s4_Drag1>("packet");
}

void scene4::Rotate1() {
    rotate("packet").z(60).time(0.6f).delay(0.1f).ease(Ease::easeOutElastic);
    // The turn ends after 0.1 + 0.6 = 0.7 s, so at 0.8 s the seeds fall from a packet that is
    // already tipped.
    after(0.8, "SeedMove");
}

void scene4::SeedMove() {
    burst("seedP");
    after(1, "SeedShow");
}

void scene4::SeedShow() {
    show(numbered("seed"));
    stopBurst("seedP");
    cue("tasksound2", "Hit5");
    after(0.1, "RoatateBack");
}

void scene4::RoatateBack() {
    rotate("packet").z(0).time(0.6f).delay(0.1f).ease(Ease::easeOutElastic);
    after(0.8, "PacketBack");
}

void scene4::PacketBack() {
    cue("goodworksound", "spiral4");
    // PacketIn then moves the packet to this same spot for the next plate, or sends it away after
    // the third.
    move("packet").to(kHomeX, kHomeY).time(0.5f).ease(Ease::linear).then("PacketIn");
}

void scene4::PacketOut() { move("packet").to(18.58f, kHomeY).time(0.5f).ease(Ease::linear).then("CameraMove1"); }

void scene4::walkingParts(bool on) const {
    // Goes through all six leg parts by name, since counter is 0 whenever this is called and
    // numbered() would give "f0".
    for (const char* leg : kLegs) on ? resumeTweens(leg) : pauseTweens(leg);
}

void scene4::CameraMove1() {
    walkingParts(false);
    move(kCamera).to(-4.8f, 0).time(2).delay(0.7f).ease(Ease::linear).then("WindowBtnTrue");
}

void scene4::DuckMove3() {
    // The same number names the duck, its legs and its plate, and those exist only for 1 to 3.
    if (counter < 1 || counter > 3) throw StepAbort{"no duck in play"};
    resumeTweens(numbered("f"));
    resumeTweens(numbered("ff"));
    Vec3 plate = find(numbered("plate")).localPosition;
    // The duck stops beside its plate: a plate at (2, -1) gives (1.15, -0.7). The time is fixed,
    // so a farther plate means a faster walk.
    move(numbered("duck")).to(plate.x - 0.85f, plate.y + 0.3f).time(3).ease(Ease::linear).then("DuckIn");
}

void scene4::WindowBack() {
    walkingParts(false);
    move("window1").to(-6.203f, -0.2604f).time(1).ease(Ease::linear).then("CameraMove2");
}

void scene4::CameraMove2() {
    // Both sets switch in the same step, so the walking and the pecking ducks are not shown
    // together.
    for (ObjectHandle h : {duk1, duk2, duk3}) setActive(h, false);
    for (ObjectHandle h : {dw1, dw2, dw3}) setActive(h, true);
    move(kCamera).to(4.8f, 0).time(2).delay(0.7f).ease(Ease::linear).then("Feed");
}

void scene4::Feed() {
    log(" Feeding ");
    rotate("dduck1").z(-70).time(0.6f).delay(0.1f).ease(Ease::linear).pingPong();
    rotate("dduck2").z(-70).time(0.6f).delay(0.1f).ease(Ease::linear).pingPong();
    rotate("dduck3").z(-75).time(0.6f).delay(0.1f).ease(Ease::linear).pingPong();
    for (const char* seed : {"seed1", "seed2", "seed3"}) scale(seed).to(0, 0).time(8).ease(Ease::linear).then("");
    // The next button is due after 3 s, 2 here and 1 in Step20, while the seeds go on shrinking
    // for 8 s.
    after(2, "Step20");
}

void scene4::Step20() {
    log(" Next Button Comes in the Scene 4 ... Feeding ");
    stopSound("ducksound");
    after(1, "next1");
}

void scene4::next1() {
    particles();
    bounceInNext(*this, 8.5f, -1.35f);
}

void scene4::particles() { cue("yeee", "Line5"); }

void scene4::play() { goToScene(rt(), kMiniGame); }

}  // namespace dy
