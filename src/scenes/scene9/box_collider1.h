#pragma once
#include "runtime/script_component.h"

namespace dy {

// The open box's mouth: a chick the finger brings here is taken from the finger, hangs
// tilted over the box a moment and drops in; the sixth sends the camera on to the box.
class BoxCollider1 : public ScriptComponent {
    DY_COMPONENT(BoxCollider1)
public:
    void onTriggerEnter(BoxCollider& other) override;
};

}  // namespace dy
