/*
 * Registers scene 5's controller, which is given no field reader.
 */
#include "scenes/registration.h"

#include "runtime/scene_data.h"
#include "scenes/scene5/scene5.h"

namespace dy {

void registerScene5(ComponentRegistry& reg) {
    reg.add<scene5>();
}

}  // namespace dy
