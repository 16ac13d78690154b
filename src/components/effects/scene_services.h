#pragma once
#include "runtime/handle.h"
#include "runtime/script_component.h"

namespace dy {

// Keeps one background-music object for the whole run: the first one survives every
// scene load, any later one removes itself at once.
class BgSoundController : public Component {
    DY_COMPONENT(BgSoundController)
public:
    // The run's music, or null before the first or once it is gone.
    static BgSoundController* instance(Runtime& rt);
    void awake() override;

private:
    // The run's entry (Runtime::context): a handle, so a music object that goes leaves
    // nothing behind to point at.
    struct Kept {
        ComponentHandle<BgSoundController> music;
    };
};

// An egg's crack volume: whatever 2D volume enters it is removed and the crack particles
// of the entering piece are set going.
class CollisionScript : public ScriptComponent {
    DY_COMPONENT(CollisionScript)
public:
    void onTriggerEnter2D(BoxCollider& other) override;
};

}  // namespace dy
