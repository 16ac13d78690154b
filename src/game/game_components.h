#pragma once
#include "runtime/scene_data.h"

namespace dy {

// Every component scene data may attach, built-in and the game's own, by type name.
void registerGameComponents(ComponentRegistry& reg);

}  // namespace dy
