#include "scenes/registration.h"

#include "runtime/scene_data.h"
#include "scenes/scene6/basket_collider.h"
#include "scenes/scene6/scene6.h"

namespace dy {

void registerScene6(ComponentRegistry& reg) {
    reg.add<scene6>();
    reg.add<BasketCollider>();
}

}  // namespace dy
