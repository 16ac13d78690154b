#pragma once
#include <cstdint>
#include <functional>

namespace dy {

// Refers to a scene object without owning it; resolving it after the object is gone
// yields null, so nothing in the game ever holds a dangling pointer.
struct ObjectHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

}  // namespace dy
