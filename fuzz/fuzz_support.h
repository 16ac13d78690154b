#pragma once
// What both fuzz targets share: a runtime over the headless platform with every component
// the game registers, reading templates, sprites and particles from the real data/.
#include <string>

#include "app/all_components.h"
#include "game/scene_list.h"
#include "platform/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"

namespace dy::fuzz {

struct Rig {
    Rig() { registerGameComponents(registry); }
    ComponentRegistry registry;
    SceneList scenes;
    NullServices services;
};

// The fuzzer's bytes as a scene file's text: a fault must end as one SceneDataError line.
inline bool loadScene(Runtime& rt, const Rig& rig, const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        SceneLoader(rt.world, rig.registry, DUCKYARD_DATA_DIR).loadJson(parseDataJson(text, "fuzz.json"), "fuzz.json");
        return true;
    } catch (const SceneDataError&) {
        rt.world.discardScene();
        return false;
    }
}

}  // namespace dy::fuzz
