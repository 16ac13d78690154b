// The size a picture is rasterised at: one texture for every size within a class, never
// smaller than what it covers, its shape kept.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "runtime/texture_size.h"

namespace dy {
namespace {

struct SizeCase {
    const char* name;
    Vec2 size, scale;
    float ppu;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class SizeClasses : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeClasses, NeverSmallerThanOnScreenAndAtMostOneClassStepAbove) {
    const SizeCase& c = GetParam();
    PixelSize p = textureSizeClass(c.size, c.scale, c.ppu);
    float s = std::max(1.f, std::max(std::abs(c.scale.x), std::abs(c.scale.y)));
    float h = c.size.y * c.ppu * s, w = c.size.x * c.ppu * s;
    EXPECT_GE(static_cast<float>(p.h), h - 1e-3f);
    EXPECT_GE(static_cast<float>(p.w), w - 1e-3f);
    // A root of two for the small, a fourth root above 512 px: a backdrop just taller than
    // the window must not cost twice its pixels.
    const float step = h > 512 ? std::sqrt(std::sqrt(2.f)) : std::sqrt(2.f);
    EXPECT_LE(static_cast<float>(p.h), std::ceil(h * step) + 1);
    // The shape stays: width over height within a pixel of the sprite's own.
    EXPECT_NEAR(static_cast<float>(p.w) / static_cast<float>(p.h), c.size.x / c.size.y, 1.5f / static_cast<float>(p.h));
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, SizeClasses,
    ::testing::Values(SizeCase{"FullScreenBackdropAt720p", {9.6f, 5.4f}, {1, 1}, 133.333f},
                      SizeCase{"LayerJustTallerThanTheWindowAt720p", {9.8f, 5.6f}, {1, 1}, 133.333f},
                      SizeCase{"LayerJustTallerThanTheWindowAt1080p", {9.8f, 5.6f}, {1, 1}, 200.f},
                      SizeCase{"JustOverTheFineClasses", {1, 1}, {1, 1}, 513.f},
                      SizeCase{"DuckAt1080p", {1.6f, 1.4f}, {1, 1}, 200.f},
                      SizeCase{"ExactlyAClass", {1, 0.32f}, {1, 1}, 100.f},
                      SizeCase{"ThinBar", {8, 0.12f}, {1, 1}, 133.333f},
                      SizeCase{"GrownButton", {2, 1}, {1.35f, 1.35f}, 133.333f},
                      SizeCase{"MirroredDuck", {1.6f, 1.4f}, {-1, 1}, 100.f},
                      SizeCase{"ShrunkKeepsItsFullSize", {2, 1}, {0.4f, 0.4f}, 100.f}),
    [](const ::testing::TestParamInfo<SizeCase>& i) { return std::string(i.param.name); });

// A button pulsing between 1 and 1.1 times its size rasterised at its exact rounded
// height would need a texture for every few pixels; in classes it needs one or two.
TEST(SizeClassesForMotion, APulseUsesAtMostTwoTextures) {
    std::set<int> heights;
    for (int i = 0; i <= 100; ++i) {
        float k = 1 + 0.1f * static_cast<float>(i) / 100.f;
        heights.insert(textureSizeClass({2.2f, 1}, {k, k}, 133.333f).h);
    }
    EXPECT_LE(heights.size(), 2u);
}

TEST(SizeClassesForMotion, SizesThatCannotBeDrawnStillGiveOnePixelOrMore) {
    for (Vec2 size : {Vec2{0, 0}, Vec2{1, 0}, Vec2{NAN, 1}, Vec2{1, INFINITY}}) {
        PixelSize p = textureSizeClass(size, {1, 1}, 100.f);
        EXPECT_GE(p.w, 1);
        EXPECT_GE(p.h, 1);
    }
}

// A backdrop as wide as a whole yard is more pixels than a texture may have: it is asked
// for within the limit, its shape kept, and a picture that fits is asked for at its class.
TEST(PictureSizes, StayWithinTheLargestTextureSideWithTheirShape) {
    const Vec2 yard{38.4f, 11.1f};
    PixelSize p = pictureSize(yard, {1, 1}, 200.f);
    EXPECT_EQ(p.w, limits::kTextureSide);
    EXPECT_NEAR(static_cast<float>(p.w) / static_cast<float>(p.h), yard.x / yard.y, 4.f / static_cast<float>(p.h));
    PixelSize tall = pictureSize({1, 40}, {1, 1}, 200.f);
    EXPECT_EQ(tall.h, limits::kTextureSide);
    PixelSize duck = pictureSize({1.6f, 1.4f}, {1, 1}, 200.f);
    PixelSize cls = textureSizeClass({1.6f, 1.4f}, {1, 1}, 200.f);
    EXPECT_EQ(duck.w, cls.w);
    EXPECT_EQ(duck.h, cls.h);
}

}  // namespace
}  // namespace dy
