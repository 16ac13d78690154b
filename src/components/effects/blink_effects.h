#pragma once
#include "runtime/script_component.h"

namespace dy {

// Flickers its sprite off and on at random moments, for ever.
class BlinkEffect : public ScriptComponent {
    DY_COMPONENT(BlinkEffect)
public:
    float time = 0;  // the last random wait, seconds
    void start() override { off(); }

private:
    void off();
    void on();
};

// Flashes its sprite: 0.2 s dark, 0.2 s lit, for ever.
class ReadyEffect : public ScriptComponent {
    DY_COMPONENT(ReadyEffect)
public:
    void start() override { cycle(); }

private:
    void cycle();
};

}  // namespace dy
