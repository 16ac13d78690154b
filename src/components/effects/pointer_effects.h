#pragma once
#include "runtime/math.h"
#include "runtime/script_component.h"

namespace dy {

// Turns its object to follow the finger around the object's centre, keeping the angle
// between object and finger it had when grabbed.
class RotateAxix : public ScriptComponent {
    DY_COMPONENT(RotateAxix)
public:
    float baseAngle = 0;  // degrees
    void onPointerDown() override;
    void onPointerDrag() override;

private:
    float pointerAngle() const;
};

// Slides its object along its own axes at a steady speed.
class ScrollScript : public Component {
    DY_COMPONENT(ScrollScript)
public:
    Vec2 speed{3, 0};       // units per second per axis
    Vec2 direction{-1, 0};  // sign per axis
    void update() override;
    bool wantsUpdate() const override { return true; }
};

// Scrolls the picture inside its sprite (a moving backdrop) and starts the "collision"
// particles drawn over it.
class bgScrollling : public ScriptComponent {
    DY_COMPONENT(bgScrollling)
public:
    float speed = 0;  // texture cycles per second
    Vec2 savedOffset;
    void start() override;
    void update() override;
    void onDisable() override;
    bool wantsUpdate() const override { return true; }
};

}  // namespace dy
