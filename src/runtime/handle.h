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

class Component;

// Refers to a component as ObjectHandle does to its object: the object's slot and
// generation, and the component's serial number, never reused. Whatever holds work of a
// component (a routine, a fill) holds one of these and resolves it before the call, so
// the work of a component that is gone never runs on it.
template <class T = Component> struct ComponentHandle {
    ObjectHandle object;
    uint64_t id = 0;
    bool valid() const { return object.valid() && id != 0; }
    // Any component handle widens to a plain one, as a T* does to a Component*.
    operator ComponentHandle<>() const { return {object, id}; }
    friend bool operator==(const ComponentHandle&, const ComponentHandle&) = default;
};

}  // namespace dy
