#include "scenes/registration.h"

#include "runtime/scene_data.h"
#include "scenes/mini1/mini1.h"

namespace dy {

void registerMini1(ComponentRegistry& reg) {
    reg.add<mini1>();
}

}  // namespace dy
