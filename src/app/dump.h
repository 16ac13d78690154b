#pragma once
#include <nlohmann/json.hpp>

namespace dy {

class Runtime;

// Every object of the current scene with its state, plus the run's GameManager and the scene
// number (not const: a run that never needed its GameManager makes it here).
nlohmann::json dumpState(Runtime& rt);

}  // namespace dy
