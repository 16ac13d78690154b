#pragma once

namespace dy {

class ComponentRegistry;

// The composition root: every component scene data may attach, built-in and the game's
// own, by type name. Each layer registers its own; only the app knows them all.
void registerGameComponents(ComponentRegistry& reg);

}  // namespace dy
