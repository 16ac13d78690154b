#include "arrival_quack.h"

namespace dy {

std::string_view arrivalQuack(int n) {
    int i = (n - 1) % 3;
    return kArrivalQuacks[i < 0 ? i + 3 : i];
}

void quackOnArrival(Controller& c, int n) { c.playSound(arrivalQuack(n)); }

}  // namespace dy
