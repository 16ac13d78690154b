#include "packet_collider.h"

#include "components/drag/drag_members.h"
#include "game/game_manager.h"

namespace dy {

void PacketCollider::onTriggerEnter(BoxCollider& other) {
    if (gameObject().name() != "PacketCollider") return;
    // Only the plate to fill now counts; the others' colliders are off anyway.
    std::string plate = "plate" + std::to_string(GameManager::Instance(rt()).PacketCounter);
    if (other.gameObject().name() != plate) return;
    GameObject& packet = find("packet");
    Vec3 at = find(plate).localPosition;
    packet.localPosition = {at.x + 0.5f, at.y + 0.5f, 0};
    disableCollider(plate);
    // Taken from the finger: no release follows, so the packet stays where it snapped.
    packet.destroy<s4_Drag1>();
    callStep("scene4", "Rotate1");
    hide("Arrow3");
    hide("Arrow");
}

}  // namespace dy
