// Seeded draws that the desktop game and the web page make alike. The expected numbers are
// what both libstdc++ and emscripten's libc++ give for these seeds; with
// std::uniform_int_distribution the two give 9 8 3 1 1 0 and 2 5 1 4 9 5 from seed 12345.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "runtime/portable_random.h"

namespace dy::test {
namespace {

TEST(PortableRandom, TheSameSeedGivesTheSameNumbersOnEveryLibrary) {
    std::mt19937 g(12345);
    std::vector<uint32_t> digits;
    for (int i = 0; i < 8; ++i) digits.push_back(drawBelow(g, 10));
    EXPECT_EQ(digits, (std::vector<uint32_t>{0, 1, 5, 3, 4, 7, 0, 8}));

    std::mt19937 h(7);
    std::array<int, 6> tiles{0, 1, 2, 3, 4, 5};
    shuffleWith(tiles.begin(), tiles.end(), h);
    EXPECT_EQ(tiles, (std::array<int, 6>{0, 5, 4, 1, 2, 3}));

    std::mt19937 k(1);
    EXPECT_EQ(drawBelow(k, (1u << 24) + 1), 12710843u);
}

TEST(PortableRandom, EveryValueIsEquallyLikelyAndAShuffleIsAPermutation) {
    // A range that does not divide 2^32 is where a plain modulo would favour the low values.
    struct Case {
        uint32_t n;
        int draws;
    };
    for (Case c : {Case{3, 300000}, Case{10, 300000}, Case{3u << 30, 200000}}) {
        std::mt19937 g(99);
        if (c.n <= 10) {
            std::vector<int> seen(c.n);
            for (int i = 0; i < c.draws; ++i) ++seen[drawBelow(g, c.n)];
            double expected = double(c.draws) / c.n;
            for (int s : seen) EXPECT_NEAR(s, expected, 5 * std::sqrt(expected)) << "n " << c.n;
        } else {
            // 3 * 2^30: a plain modulo of 2^32 would land in the lowest third half the time.
            int low = 0;
            for (int i = 0; i < c.draws; ++i) low += drawBelow(g, c.n) < c.n / 3;
            EXPECT_NEAR(low, c.draws / 3, 5 * std::sqrt(c.draws * 2 / 9.0));
        }
    }
    EXPECT_EQ(drawBelow(*std::make_unique<std::mt19937>(5), 1), 0u);
    std::mt19937 g(3);
    std::array<int, 10> t;
    std::iota(t.begin(), t.end(), 0);
    for (int round = 0; round < 100; ++round) {
        shuffleWith(t.begin(), t.end(), g);
        auto sorted = t;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 10; ++i) ASSERT_EQ(sorted[size_t(i)], i);
    }
}

}  // namespace
}  // namespace dy::test
