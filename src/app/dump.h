#pragma once
#include <nlohmann/json.hpp>

namespace dy {

class Runtime;

// Every object of the current scene with its state, plus GameManager and the scene number.
nlohmann::json dumpState(const Runtime& rt);

}  // namespace dy
