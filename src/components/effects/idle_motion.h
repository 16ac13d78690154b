#pragma once
#include <string>

#include "runtime/math.h"
#include "runtime/script_component.h"

namespace dy {

// The yard's idle life on a piece of decoration (a cloud, a tuft of grass, a ripple, an
// eyelid's owner): a motion computed from game time around the pose the object had when it
// started. It never asks for a tween, so it cannot replace or cancel one; it is meant for
// art objects the scene script never names.
//
// Scales only ever shrink one axis below the rest pose: the renderer rasterises a picture
// for the largest axis scale above 1, so growing would cost a fresh texture per frame.
class IdleMotion : public Component {
    DY_COMPONENT(IdleMotion)
public:
    enum class Kind { sway, breathe, bob, hop, drift, ripple };
    Kind kind = Kind::sway;
    float amount = 5;    // degrees (sway), share of height (breathe), units (bob, hop)
    float period = 3;    // seconds per cycle
    float phase = 0;     // share of a cycle, so neighbours do not move in step
    float span = 0;      // drift: the distance it travels before it starts over
    float speed = 0.1f;  // drift: units per second (negative drifts left)

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

    static bool parseKind(const std::string& s, Kind& out);

private:
    Vec3 basePos_, baseScale_, baseEuler_;
    float baseAlpha_ = 1;
    double t0_ = 0;
};

// Shows its sprite (an eyelid) for a blink now and then; the waits come from the effects'
// own random stream so the story's draws stay as they are.
class IdleBlink : public ScriptComponent {
    DY_COMPONENT(IdleBlink)
public:
    float shut = 0.12f;             // seconds the eye stays shut
    Vec2 every{1.8f, 4.5f};         // seconds between blinks, drawn from this range
    void start() override { open(); }

private:
    void open();
    void follow(bool shutNow);
    float baseX_ = 0;
    bool seen_ = false;
};

// Keeps a far layer behind the camera by a share of its travel, so a long pan shows depth.
class Parallax : public Component {
    DY_COMPONENT(Parallax)
public:
    float depth = 0.5f;  // 0 stays with the scene, 1 rides with the camera
    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

private:
    Vec3 base_;
    Vec2 camera0_;
    bool seen_ = false;
};

}  // namespace dy
