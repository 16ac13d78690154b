#pragma once
#include "runtime/runtime.h"

namespace dy {

// The counters the drag family shares with the scenes' triggers, one set per run. They
// live here so the drag family needs nothing above it; GameManager names the very same
// numbers.
struct DragCounters {
    int PacketCounter = 0, EggNum = 0, DragNum = 0;
    // The drops of the incubator's two members (s8_Drag1::count, s8_Drag2::count).
    int incubatorEggs = 0, incubatorChicks = 0;

    static DragCounters& of(Runtime& rt) { return rt.context<DragCounters>(); }
};

}  // namespace dy
