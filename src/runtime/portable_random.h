#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>

namespace dy {

// Draws that give the same numbers from the same seed on every platform. std::mt19937's
// output is fixed by the standard, but the integer distributions and std::shuffle are not:
// libstdc++ (the desktop game) and libc++ (the web page) turn the same seed into different
// numbers, and a seeded run would play differently in the browser.

// Uniform in [0, n); n must be at least 1. Rejection keeps every value equally likely.
inline uint32_t drawBelow(std::mt19937& g, uint32_t n) {
    const uint32_t limit = UINT32_MAX - UINT32_MAX % n;  // a whole number of n-sized runs
    uint32_t r;
    do r = static_cast<uint32_t>(g());
    while (r >= limit);
    return r % n;
}

// Fisher-Yates, drawing as above.
template <class It>
void shuffleWith(It first, It last, std::mt19937& g) {
    auto n = last - first;
    for (auto i = n - 1; i > 0; --i) std::swap(first[i], first[drawBelow(g, static_cast<uint32_t>(i + 1))]);
}

}  // namespace dy
