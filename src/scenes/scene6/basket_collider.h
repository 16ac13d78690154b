#pragma once
#include "runtime/script_component.h"

namespace dy {

// The basket's opening: an egg dragged into it lets go of the finger, settles among the
// eggs already there, and the scene moves on after every second egg.
class BasketCollider : public ScriptComponent {
    DY_COMPONENT(BasketCollider)
public:
    void onTriggerEnter(BoxCollider& other) override;
};

}  // namespace dy
