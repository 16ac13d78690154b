#include "parental_gate_run.h"

#include <limits>

#include "runtime/runtime.h"

namespace dy {

ParentalGateRun& ParentalGateRun::of(Runtime& rt) {
    if (auto* run = rt.world.findComponent<ParentalGateRun>()) return *run;
    GameObject* o = rt.world.create("ParentalGateRun");
    rt.world.markPersistent(*o);
    // From the game's generator, so a seeded run asks the same questions again.
    auto seed = static_cast<uint32_t>(rt.randomInt(0, std::numeric_limits<int>::max()));
    return *o->add<ParentalGateRun>(seed);
}

}  // namespace dy
