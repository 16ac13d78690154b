#pragma once

namespace dy {

// The counters the drag family shares with the scenes' triggers. They live here so the
// drag family needs nothing above it; GameManager names the very same numbers.
struct DragCounters {
    static inline int PacketCounter = 0, EggNum = 0, DragNum = 0;
};

}  // namespace dy
