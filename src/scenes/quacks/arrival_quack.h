#pragma once
#include <string_view>

#include "runtime/controller.h"

namespace dy {

// The quacks a duck greets the child with when it arrives: duck 1 a single quack, duck 2
// the higher one, duck 3 a quack-quack, so three ducks in a row do not sound alike.
inline constexpr std::string_view kArrivalQuacks[3] = {"quack1", "quack2", "quackquack"};

// The quack of duck n (1-based); counts past three start over.
std::string_view arrivalQuack(int n);

// Called once, at the moment a duck stops where the child is to tap it: a voice cue never
// falls there, as the last one was played well before the duck set off.
void quackOnArrival(Controller& c, int n);

}  // namespace dy
