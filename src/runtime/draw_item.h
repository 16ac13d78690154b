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
    bool ui;  // screen-space: above the whole world
    Component* component;
};

}  // namespace dy
