#pragma once
#include "parental_gate_rules.h"
#include "runtime/component.h"

namespace dy {

class Runtime;

// The gate's memory for as long as the game runs: failed questions and a lock-out must
// hold when a child closes the gate and opens it again, or goes to another scene and back.
// It lives on a persistent object of its own and is never saved: the game saves nothing.
class ParentalGateRun : public Component {
    DY_COMPONENT(ParentalGateRun)
public:
    explicit ParentalGateRun(uint32_t seed) : rules(seed) {}
    // This run's memory, made on first use.
    static ParentalGateRun& of(Runtime& rt);

    ParentalGateRules rules;
};

}  // namespace dy
