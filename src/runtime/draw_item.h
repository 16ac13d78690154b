#pragma once
#include <cstdint>

namespace dy {

class Component;

// One thing to draw this frame, sorted so that higher orders land on top, then nearer z,
// then later creation.
struct DrawItem {
    int order;
    float z;
    uint64_t creation;
    uint32_t sub;  // particles and lines within one component
    Component* component;
};

}  // namespace dy
