#pragma once
#include <string>

#include "runtime/controller.h"

namespace dy {

// The visit the two nest-box scenes make at each box: the window is tapped open, then the
// duck is tapped and walks, its legs swinging only while it walks. The scenes differ in
// where the duck goes and what follows; what one box's visit names is one of these.
struct BoxVisit {
    float cameraX;
    const char* windowArrow;
    const char* window;
    const char* openMarker;
    const char* windowSound;
    const char* windowBurst;
    const char* duckArrow;
    const char* duck;
    const char* leg1;
    const char* leg2;
    const char* duckSound;
    const char* duckBurst;
    const char* box;
};

// The step of box b (0-based) in the numbering the steps are known by: "WindowMove" + 1.
std::string boxStep(const char* name, int b);

void walkLegs(Controller& c, const BoxVisit& v, bool on);
// Some bursts serve two places, so each is brought to where its reward happens first.
void rewardAt(Controller& c, const char* sound, const char* burstName, Vec3 at);

// The steps every visit shares, in the order they run.
void showWindow(Controller& c, const BoxVisit& v);              // arrow shown, window armed
void windowTapped(Controller& c, const BoxVisit& v, int b);     // cue; 1 s later WindowMove
void openWindow(Controller& c, const BoxVisit& v, int b);       // to its marker, then DuckBtnTrue
void showDuck(Controller& c, const BoxVisit& v, int b);         // quack, arrow shown, duck armed, legs still
void duckTapped(Controller& c, const BoxVisit& v, int b);       // cue; 1 s later DuckMove

}  // namespace dy
