#pragma once
#include <cstdint>
#include <set>
#include <utility>

namespace dy {

class World;
class Runtime;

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
    Runtime& rt_;
    double acc_ = 0;
    std::set<std::pair<uint64_t, uint64_t>> contacts_;  // collider ids, smaller first
};

}  // namespace dy
