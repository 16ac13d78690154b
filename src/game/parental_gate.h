#pragma once
#include <functional>
#include <string>

#include "runtime/script_component.h"

namespace dy {

// A grown-ups' check in front of whatever leaves the game (the store page) or changes a
// parent's choice (the privacy options). The instruction is written, the answer is a
// number named in words, and it has to be pressed and held for `holdSeconds`: a child
// tapping around, even one who knows digits, cannot get through by chance. A back button
// closes it. It lies over the scene and takes every tap of the world while it is up.
class ParentalGate : public ScriptComponent {
    DY_COMPONENT(ParentalGate)
public:
    // Off: what the gate guards runs at once. Set from the boot screen's scene data.
    static inline bool enabled = true;
    static constexpr float holdSeconds = 3;
    static constexpr int kKeys = 4;

    // Opens the gate in the current scene (or runs `pass` at once when it is off). One
    // gate at a time: a second call while one is up does nothing.
    static void open(Runtime& rt, std::function<void()> pass, std::function<void()> back = {});
    static ParentalGate* current(Runtime& rt);

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

    // From the keys and the back button.
    void pressed(int key);
    void released(int key);
    void backPressed();

    int answer() const { return answer_; }
    int digitOn(int key) const { return digits_[key]; }
    std::string keyName(int key) const { return "GateKey" + std::to_string(key); }

private:
    void build();
    void close();
    std::function<void()> pass_, back_;
    int digits_[kKeys]{};
    ObjectHandle fills_[kKeys];
    int answer_ = 0;  // the key that lets a grown-up through
    int held_ = -1;
    float heldFor_ = 0;
    bool done_ = false;
};

// Forwards the presses on one of the gate's keys (or its back button, key -1).
class GateKey : public Component {
    DY_COMPONENT(GateKey)
public:
    int key = 0;
    ObjectHandle gate;
    void onPointerDown() override;
    void onPointerUp() override;
};

}  // namespace dy
