#include "scenes/registration.h"

#include "runtime/scene_data.h"
#include "scenes/scene9/box_collider1.h"
#include "scenes/scene9/scene9.h"

namespace dy {

void registerScene9(ComponentRegistry& reg) {
    reg.add<scene9>([](scene9& c, Fields& f) { c.storeAddress = f.text("storeAddress", c.storeAddress); });
    reg.add<BoxCollider1>();
}

}  // namespace dy
