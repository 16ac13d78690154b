#include "box_visit.h"

#include "scenes/quacks/arrival_quack.h"

namespace dy {

std::string boxStep(const char* name, int b) { return name + std::to_string(b + 1); }

void walkLegs(Controller& c, const BoxVisit& v, bool on) {
    for (const char* leg : {v.leg1, v.leg2}) on ? c.resumeTweens(leg) : c.pauseTweens(leg);
}

void rewardAt(Controller& c, const char* sound, const char* burstName, Vec3 at) {
    GameObject& b = c.find(burstName);
    b.setPosition({at.x, at.y, b.position().z});
    c.cue(sound, burstName);
}

void showWindow(Controller& c, const BoxVisit& v) {
    c.show(v.windowArrow);
    c.arm(v.window);
}

void windowTapped(Controller& c, const BoxVisit& v, int b) {
    c.hide(v.windowArrow);
    c.disarm(v.window);
    rewardAt(c, v.windowSound, v.windowBurst, c.find(v.window).position());
    c.after(1, boxStep("WindowMove", b));
}

void openWindow(Controller& c, const BoxVisit& v, int b) {
    Vec3 open = c.find(v.openMarker).localPosition;
    c.move(v.window).to(open.x, open.y).time(1).ease(Ease::linear).then(boxStep("DuckBtnTrue", b));
}

void showDuck(Controller& c, const BoxVisit& v, int b) {
    quackOnArrival(c, b + 1);
    c.show(v.duckArrow);
    c.arm(v.duck);
    walkLegs(c, v, false);
}

void duckTapped(Controller& c, const BoxVisit& v, int b) {
    c.hide(v.duckArrow);
    c.disarm(v.duck);
    rewardAt(c, v.duckSound, v.duckBurst, c.find(v.duck).position());
    c.after(1, boxStep("DuckMove", b));
}

}  // namespace dy
