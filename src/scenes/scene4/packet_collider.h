#pragma once
#include "runtime/script_component.h"

namespace dy {

// The seed packet's mouth: when it reaches the plate to fill now, the packet lets go of
// the finger, settles on the plate and the scene tips it over.
class PacketCollider : public ScriptComponent {
    DY_COMPONENT(PacketCollider)
public:
    void onTriggerEnter(BoxCollider& other) override;
};

}  // namespace dy
