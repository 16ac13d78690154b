#include "scenes/registration.h"

#include "runtime/scene_data.h"
#include "scenes/scene1/scene1.h"

namespace dy {

void registerScene1(ComponentRegistry& reg) {
    reg.add<scene1>();
}

}  // namespace dy
