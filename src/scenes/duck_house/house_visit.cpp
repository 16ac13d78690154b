#include "house_visit.h"

#include <string>

#include "scenes/quacks/arrival_quack.h"

namespace dy {

namespace {
std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

void legs(Controller& c, int n, bool swing) {
    for (const char* leg : {"f", "ff"}) swing ? c.resumeTweens(numbered(leg, n)) : c.pauseTweens(numbered(leg, n));
}
}  // namespace

void closeHouse(Controller& c) {
    c.disarm("window1");
    for (int n = 1; n <= 3; ++n) c.disarm(numbered("duck", n));
}

void showHouseWindow(Controller& c) {
    c.show("Arrow1");
    c.arm("window1");
}

void houseWindowTapped(Controller& c) {
    c.hide("Arrow1");
    c.disarm("window1");
    c.cue("tasksound", "Hit1");
    c.after(1, "WindowMove1");
}

void openHouseWindow(Controller& c) {
    Vec3 open = c.find("window2").localPosition;
    c.move("window1").to(open.x, open.y).time(1).ease(Ease::linear).then("DuckIn");
}

// A scene may have stilled the legs before the window opened, so each duck sets off with
// its legs swinging; where they were swinging already, that changes nothing.
void nextDuckOut(Controller& c, const HouseVisit& v, int32_t& counter) {
    if (++counter > 3) {
        counter = 0;
        c.after(0.5, "WindowBack");
        return;
    }
    legs(c, counter, true);
    c.move(numbered("duck", counter)).to(v.waitX, v.waitY).speed(kDuckWalk).ease(Ease::linear).then("DuckBtnTrue");
}

void showHouseDuck(Controller& c, int32_t counter) {
    quackOnArrival(c, counter);
    c.show("Arrow2");
    c.arm(numbered("duck", counter));
    legs(c, counter, false);
}

void houseDuckTapped(Controller& c, const HouseVisit& v, int n) {
    const HouseVisit::Cue& cue = v.duckCues[n - 1];
    c.hide("Arrow2");
    c.disarm(numbered("duck", n));
    c.cue(cue.sound, cue.burst);
    c.after(1, v.walkOn);
}

}  // namespace dy
