#pragma once
#include <array>
#include <cstdint>

#include "runtime/controller.h"

namespace dy {

// The visit the two duck-house scenes make: the child taps the house's window open, then
// each of its three ducks in turn walks up, waits to be tapped and walks on. The house is
// the same in both ("window1" opening onto the marker "window2", "duck1".."duck3" with
// legs "f1"/"ff1".."f3"/"ff3"); the scenes differ in where a duck waits, what it cheers
// with and where it goes after, which is what one `HouseVisit` names.
struct HouseVisit {
    float waitX, waitY;  // where each duck waits to be tapped
    struct Cue {
        const char* sound;
        const char* burst;
    };
    std::array<Cue, 3> duckCues;  // duck n's cheer at index n - 1
    const char* walkOn;           // the step each tapped duck walks on with
};

// Units per second: the house's ducks walk at one speed wherever they walk.
inline constexpr float kDuckWalk = 0.9f;

// Nothing in the house takes a tap before its arrow shows.
void closeHouse(Controller& c);

// The steps every visit shares, in the order they run; `counter` is the duck in play.
void showHouseWindow(Controller& c);                                    // arrow shown, window armed
void houseWindowTapped(Controller& c);                                  // cue; 1 s later WindowMove1
void openHouseWindow(Controller& c);                                    // to its marker, then DuckIn
void nextDuckOut(Controller& c, const HouseVisit& v, int32_t& counter); // up to wait, or WindowBack
void showHouseDuck(Controller& c, int32_t counter);                     // quack, arrow shown, duck armed, legs still
void houseDuckTapped(Controller& c, const HouseVisit& v, int n);        // cue; 1 s later walkOn

}  // namespace dy
