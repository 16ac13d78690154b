#include "texture_eviction.h"

#include <algorithm>

namespace dy {

bool evictable(const EvictionCandidate& c, uint64_t frame) { return !c.held && c.lastDrawn + 1 < frame; }

std::vector<TextureId> texturesToEvict(const std::vector<EvictionCandidate>& candidates, const EvictionState& s) {
    std::vector<TextureId> out;
    size_t used = s.inUse;
    auto fits = [&] { return s.incoming <= s.budget && used <= s.budget - s.incoming; };
    if (fits()) return out;
    std::vector<const EvictionCandidate*> idle;
    for (const EvictionCandidate& c : candidates)
        if (evictable(c, s.frame)) idle.push_back(&c);
    // Ties keep the renderer's order, so the same run lets the same textures go.
    std::stable_sort(idle.begin(), idle.end(),
                     [](const EvictionCandidate* a, const EvictionCandidate* b) { return a->lastDrawn < b->lastDrawn; });
    for (const EvictionCandidate* c : idle) {
        if (fits()) break;
        out.push_back(c->id);
        used -= std::min(used, c->bytes);
    }
    return out;
}

}  // namespace dy
