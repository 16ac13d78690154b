#pragma once

namespace dy {

class ComponentRegistry;

// The effect components and the drag family, by type name for scene data.
void registerEffects(ComponentRegistry& reg);
void registerDragFamily(ComponentRegistry& reg);

}  // namespace dy
