#pragma once

namespace dy {

class ComponentRegistry;

// Each scene folder registers its own controller and triggers, so scene data can attach
// them by type name; the app calls these when it puts the game together.
void registerScene1(ComponentRegistry& reg);
void registerScene2(ComponentRegistry& reg);
void registerScene3(ComponentRegistry& reg);
void registerScene4(ComponentRegistry& reg);
void registerMini1(ComponentRegistry& reg);
void registerScene5(ComponentRegistry& reg);
void registerScene6(ComponentRegistry& reg);
void registerScene7(ComponentRegistry& reg);
void registerScene8(ComponentRegistry& reg);
void registerScene9(ComponentRegistry& reg);

}  // namespace dy
