#pragma once
#include <functional>
#include <string>
#include <vector>

#include "parental_gate_rules.h"
#include "parental_gate_view.h"
#include "runtime/script_component.h"

namespace dy {

class ParentalGateRun;

// A grown-ups' check in front of whatever leaves the game (the store page) or changes a
// parent's choice (the privacy options): a written question answered on a pad of digits
// (the rules are ParentalGateRules, the pictures ParentalGateView). This component turns
// the pointer, the Back key and the frames into the rules' events and closes the gate.
// It lies over the scene and takes every tap of the world while it is up.
class ParentalGate : public ScriptComponent {
    DY_COMPONENT(ParentalGate)
public:
    // Off: what the gate guards runs at once. For the run; the boot screen's data sets it.
    static bool& enabled(Runtime& rt);
    static constexpr double pressSeconds = ParentalGateRules::kPressSeconds;

    // Opens the gate in the current scene (or runs `pass` at once when it is off). One
    // gate at a time: a second call while one is up does nothing. `pass` or `back` runs
    // once the gate has closed, after every update of that frame.
    static void open(Runtime& rt, std::function<void()> pass, std::function<void()> back = {});
    static ParentalGate* current(Runtime& rt);

    void start() override;
    void update() override;
    void onDestroy() override;
    bool wantsUpdate() const override { return true; }

    // From the touch areas (ParentalGateView::touchAreas), in the order the runtime calls.
    void touched(int area, bool down);

    const ParentalGateRules& rules() const;
    static std::string tileName(int tile) { return ParentalGateView::tileName(tile); }
    // The tiles that answer the question on screen, in the order to press them.
    std::vector<std::string> answerTiles() const;
    bool showingLock() const { return view_.showingLock(); }

private:
    struct Touch {
        int area;
        bool down;
    };
    ParentalGateRun& run() const;
    void readTouches(double now);
    void pressFinger(int area, double now);
    void liftFingers(double now);
    void finish(bool passed);

    std::function<void()> pass_, back_;
    ParentalGateView view_;
    std::vector<Touch> touches_;  // this frame's
    std::vector<int> fingers_;    // the rules' fingers that are down
    int nextFinger_ = 0;
    int pointerArea_ = ParentalGateRules::kNowhere;  // where the runtime's finger went down
    bool pointerOurs_ = false;
    bool heldBefore_ = false;  // the pointer was held when the last frame ended
    bool done_ = false;
};

// Forwards the presses on one of the gate's touch areas.
class GateTouch : public Component {
    DY_COMPONENT(GateTouch)
public:
    int area = ParentalGateRules::kNowhere;
    ObjectHandle gate;
    void onPointerDown() override { forward(true); }
    void onPointerUp() override { forward(false); }

private:
    void forward(bool down);
};

}  // namespace dy
