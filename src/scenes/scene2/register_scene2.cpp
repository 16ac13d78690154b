#include "scenes/registration.h"

#include "runtime/scene_data.h"
#include "scenes/scene2/scene2.h"
#include "scenes/scene2/tool_triggers.h"

namespace dy {

void registerScene2(ComponentRegistry& reg) {
    reg.add<scene2>();
    reg.add<ShowerCollider>();
    reg.add<SoapCollider>();
    reg.add<DryerCollider>();
}

}  // namespace dy
