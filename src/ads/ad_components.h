#pragma once

namespace dy {

class ComponentRegistry;

// The ad manager and the consent controller, with the fields the boot screen's data sets.
void registerAdComponents(ComponentRegistry& reg);

}  // namespace dy
