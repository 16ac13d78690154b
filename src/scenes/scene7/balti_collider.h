#pragma once
#include "runtime/script_component.h"

namespace dy {

// The bucket's opening: a cracked egg that the finger brings here is taken from the finger,
// leaves its carrier and drops into the bucket; the seventh ends the sorting.
class BaltiCollider : public ScriptComponent {
    DY_COMPONENT(BaltiCollider)
public:
    void onTriggerEnter(BoxCollider& other) override;
};

}  // namespace dy
