#pragma once
#include <string>

#include "runtime/math.h"
#include "runtime/script_component.h"

namespace dy {

class LivelyArt;

// Put on a child of a thing the child touches, this object draws that thing's picture in its
// place so the picture can breathe, glance about, squash when tapped, lean while carried and
// wobble when let go, all without moving the thing itself: the scene's tweens, drags and hit
// tests keep acting on the parent exactly as before. The parent keeps its sprite (size,
// colour and order as the scene sets them) with no picture of its own; this one
// follows its colour, order and flip every frame.
class LivelyArt : public ScriptComponent {
    DY_COMPONENT(LivelyArt)
public:
    // The parent keeps its sprite with no picture at all: nothing to rasterise or draw.
    static constexpr const char* kBlank = "";

    float breathe = 0;     // share of height it sinks by at each breath; 0: no breathing
    float breathPeriod = 2.6f;
    float glance = 0;      // degrees of the head's turn now and then; 0: none
    float squash = 0.16f;  // share of height a tap presses out of it

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

    void press();
    void release();

private:
    GameObject* owner() const { return gameObject().parent(); }
    void mirror();
    void scheduleGlance();

    Vec3 baseScale_{1, 1, 1};
    float baseAngle_ = 0;
    float phase_ = 0;
    double pressedAt_ = -10, releasedAt_ = -10, glanceAt_ = -10;
    float glanceSign_ = 1;
    Vec3 pressedPos_;
    bool held_ = false, lifted_ = false, dropped_ = false;
    float tilt_ = 0;
};

// Hands the touches its object gets to the lively art among its children. Added by that
// art, so scene data names the art once.
class TouchFeedback : public Component {
    DY_COMPONENT(TouchFeedback)
public:
    void onPointerDown() override;
    void onPointerUp() override;

private:
    LivelyArt* art() const;
};

}  // namespace dy
