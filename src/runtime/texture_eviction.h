#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform.h"

namespace dy {

// Which textures a renderer lets go when the budget is full: one rule for the desktop and
// the browser, so a scene costs the same memory on both.
//
// Idle is a texture neither held nor drawn in this frame or the one before. Those go
// oldest-drawn first, and only as many as it takes for what is in use plus what is coming
// to fit the budget:
//  - counting what is coming lets a renderer make room before a picture lands rather than
//    after the frame, so the old and the new are never held together;
//  - what was drawn in the last frame always stays, so a scene that needs more than the
//    budget keeps drawing what it shows instead of freeing and remaking it every frame;
//  - stopping as soon as it fits keeps every picture that may be drawn again.
struct EvictionCandidate {
    TextureId id = -1;
    size_t bytes = 0;
    uint64_t lastDrawn = 0;  // the renderer's frame number
    bool held = false;       // kept for the run, asked for by the coming scene, or still going up
};

struct EvictionState {
    uint64_t frame = 0;   // the frame being drawn
    size_t inUse = 0;     // what every texture holds, the candidates and the rest
    size_t incoming = 0;  // on its way in: counted as if it were already in
    size_t budget = 0;
};

// Whether the rule lets this texture go when room is needed.
bool evictable(const EvictionCandidate& c, uint64_t frame);

// The ids to let go, in the order to let them go; empty when everything fits or nothing
// may go.
std::vector<TextureId> texturesToEvict(const std::vector<EvictionCandidate>& candidates, const EvictionState& s);

}  // namespace dy
