#pragma once
// A scene list with no scenes, for tests that build objects by hand on a bare runtime.
#include <optional>
#include <string_view>

#include "runtime/runtime.h"

namespace dy {

struct NoScenes : SceneCatalog {
    std::optional<SceneEntry> byNumber(int) const override { return std::nullopt; }
    std::optional<SceneEntry> byName(std::string_view) const override { return std::nullopt; }
    int fallbackScene() const override { return 0; }
    void buildDamagedDataScreen(World&) const override { ++damagedDataScreens; }
    mutable int damagedDataScreens = 0;
};

}  // namespace dy
