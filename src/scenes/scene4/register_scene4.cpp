/*
 * Registers scene 4's controller, with its counter and six duck handles, and the packet's trigger
 * component, which is given no field reader.
 */
#include "scenes/registration.h"

#include <utility>

#include "runtime/scene_data.h"
#include "scenes/scene4/packet_collider.h"
#include "scenes/scene4/scene4.h"

namespace dy {

void registerScene4(ComponentRegistry& reg) {
    reg.add<scene4>([](scene4& c, Fields& f) {
        c.counter = static_cast<int32_t>(f.number("counter", c.counter));
        // Each key is paired with the address of the handle it fills, so one loop can read and
        // check all six.
        const std::pair<const char*, ObjectHandle*> ducks[] = {{"duk1", &c.duk1}, {"duk2", &c.duk2}, {"duk3", &c.duk3},
                                                               {"dw1", &c.dw1},   {"dw2", &c.dw2},   {"dw3", &c.dw3}};
        for (const auto& [key, ref] : ducks) {
            f.object(key, *ref);
            if (!f.has(key)) f.fail(key, "missing");
        }
    });
    reg.add<PacketCollider>();
}

}  // namespace dy
