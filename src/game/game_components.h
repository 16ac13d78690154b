#pragma once

namespace dy {

class ComponentRegistry;

// The game's own screens: boot, loading, intro and the main menu.
void registerGameScreens(ComponentRegistry& reg);

}  // namespace dy
