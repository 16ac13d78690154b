#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "handle.h"

namespace dy {

class Runtime;
class BoxCollider;

// Trigger volumes at a fixed 50 Hz: enter on the first step of contact, stay on every
// later step of contact, exit on the first step apart. A step costs about the number of
// volumes plus the pairs that overlap along x, not every pair.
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
    BoxCollider* byId(uint64_t id) const;
    Runtime& rt_;
    double acc_ = 0;
    // Kept between steps so that a steady frame allocates nothing.
    std::vector<Pair> contacts_, now_;
    std::vector<Box> boxes_;
    std::vector<Event> events_;
    std::vector<uint32_t> order_;                          // boxes by their left edge
    std::vector<std::pair<uint32_t, uint32_t>> candidates_;  // box indices whose x ranges meet
    std::vector<std::pair<uint64_t, BoxCollider*>> byId_;
};

}  // namespace dy
