#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "handle.h"

namespace dy {

class Runtime;
class BoxCollider;

// Trigger volumes at a fixed 50 Hz: enter on the first step of contact, stay on every
// later step of contact, exit on the first step apart.
class Physics {
public:
    static constexpr double kStep = 1.0 / 50.0;
    explicit Physics(Runtime& rt) : rt_(rt) {}
    void advance(double dt);
    void step();
    void reset() { contacts_.clear(), acc_ = 0; }

private:
    using Pair = std::pair<uint64_t, uint64_t>;  // collider ids, smaller first
    struct Box {
        BoxCollider* c;
        float minX, maxX, minY, maxY, minZ, maxZ;
    };
    enum class Contact : uint8_t { enter, stay, enter2D, exit };
    struct Event {
        Contact kind;
        ObjectHandle a, b;
        uint64_t ida, idb;
    };
    void deliver(const Event& e);
    Runtime& rt_;
    double acc_ = 0;
    // Kept between steps so that a steady frame allocates nothing.
    std::vector<Pair> contacts_, now_;
    std::vector<Box> boxes_;
    std::vector<Event> events_;
};

}  // namespace dy
