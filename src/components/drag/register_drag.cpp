#include "components/registration.h"

#include "components/drag/drag_members.h"
#include "runtime/scene_data.h"

namespace dy {

// Scenes add the drag members at run time; scene data may carry them too.
void registerDragFamily(ComponentRegistry& reg) {
    reg.add<Drag>();
    reg.add<DragMixIngredients>();
    reg.add<mini1_Drag1>();
    reg.add<mini1_Drag2>();
    reg.add<mini1_Drag3>();
    reg.add<s2_Drag1>();
    reg.add<s2_Drag2>();
    reg.add<s2_Drag3>();
    reg.add<s4_Drag1>();
    reg.add<s6_Drag1>();
    reg.add<s7_Drag1>();
    reg.add<s8_Drag1>();
    reg.add<s8_Drag2>();
    reg.add<s9_Drag1>();
    reg.add<s9_Drag2>();
}

}  // namespace dy
