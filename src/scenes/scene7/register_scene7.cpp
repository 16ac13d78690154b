#include "scenes/registration.h"

#include "runtime/scene_data.h"
#include "scenes/scene7/balti_collider.h"
#include "scenes/scene7/scene7.h"

namespace dy {

void registerScene7(ComponentRegistry& reg) {
    reg.add<scene7>();
    reg.add<BaltiCollider>();
}

}  // namespace dy
