// Quads SDL 2.26's software renderer would draw by reading far outside the texture (a turned
// picture of about the screen's size, a big particle, corners far off the target) are drawn
// through the real software renderer: every pixel they cover shows the texel it should, and
// what SDL draws safely as it is reaches it unchanged.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/sdl/safe_geometry.h"

namespace dy {
namespace {

constexpr int kOutW = 1280, kOutH = 720;

// Each texel says where it is: red and green its low bits, blue the high ones.
Uint32 texel(int x, int y) {
    return 0xff000000u | (static_cast<Uint32>(x & 255) << 16) | (static_cast<Uint32>(y & 255) << 8) |
           static_cast<Uint32>(((x >> 8) & 15) | (((y >> 8) & 15) << 4));
}

struct Turned {
    const char* name;
    int texW, texH;
    float cx, cy, w, h, degrees;
    bool mirrored = false;
};

void PrintTo(const Turned& t, std::ostream* os) { *os << t.name; }

// The quad's corners as the game hands them over: top-left, top-right, bottom-right, bottom-left.
std::vector<SDL_Vertex> corners(const Turned& t) {
    const float a = t.degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    std::vector<SDL_Vertex> q(4);
    for (int i = 0; i < 4; ++i) {
        const float x = (us[i] - 0.5f) * t.w, y = (vs[i] - 0.5f) * t.h;
        q[i] = {{t.cx + x * c - y * s, t.cy + x * s + y * c}, {255, 255, 255, 255}, {t.mirrored ? 1 - us[i] : us[i], vs[i]}};
    }
    return q;
}

class SoftwareTarget : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        out_ = SDL_CreateRGBSurfaceWithFormat(0, kOutW, kOutH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(out_);
        r_ = SDL_CreateSoftwareRenderer(out_);
        ASSERT_TRUE(r_) << SDL_GetError();
    }
    void TearDown() override {
        if (r_) SDL_DestroyRenderer(r_);
        if (out_) SDL_FreeSurface(out_);
    }
    SDL_Texture* patterned(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = texel(x, y);
        SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
        SDL_FreeSurface(s);
        return t;
    }
    Uint32 at(int x, int y) const { return static_cast<const Uint32*>(out_->pixels)[y * out_->pitch / 4 + x]; }
    SDL_Surface* out_ = nullptr;
    SDL_Renderer* r_ = nullptr;
};

class TurnedQuads : public SoftwareTarget, public ::testing::WithParamInterface<Turned> {};

TEST_P(TurnedQuads, EveryCoveredPixelShowsItsOwnTexel) {
    const Turned& t = GetParam();
    SDL_Texture* tex = patterned(t.texW, t.texH);
    ASSERT_TRUE(tex);
    std::vector<SDL_Vertex> q = corners(t);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    drawSafeQuad(r_, tex, q.data());
    SDL_RenderPresent(r_);
    SDL_DestroyTexture(tex);
    // Each screen pixel's centre taken back to the picture, by the quad's own edges.
    const double ex = q[1].position.x - q[0].position.x, ey = q[1].position.y - q[0].position.y;
    const double fx = q[3].position.x - q[0].position.x, fy = q[3].position.y - q[0].position.y;
    const double det = ex * fy - ey * fx;
    // SDL rounds each corner to a whole pixel and texel, and a cut-up quad has more corners:
    // a few texels off is its rounding; a texel from elsewhere in the picture is a fault.
    constexpr double kNear = 3.5;
    int inside = 0, wrong = 0, missing = 0;
    for (int y = 0; y < kOutH; y += 3)
        for (int x = 0; x < kOutW; x += 3) {
            const double px = x + 0.5 - q[0].position.x, py = y + 0.5 - q[0].position.y;
            const double s = (px * fy - py * fx) / det, v = (ex * py - ey * px) / det;
            // Two pixels in from the quad's edges, where rounding cannot decide coverage.
            const double ms = 2.0 / std::hypot(ex, ey), mv = 2.0 / std::hypot(fx, fy);
            if (s < ms || s > 1 - ms || v < mv || v > 1 - mv) continue;
            ++inside;
            const Uint32 got = at(x, y);
            if ((got >> 24) == 0) {
                ++missing;
                continue;
            }
            const int gx = static_cast<int>(((got >> 16) & 255) | ((got & 15) << 8));
            const int gy = static_cast<int>(((got >> 8) & 255) | (((got >> 4) & 15) << 8));
            const double wantX = (t.mirrored ? 1 - s : s) * t.texW, wantY = v * t.texH;
            if (std::abs(gx + 0.5 - wantX) > kNear || std::abs(gy + 0.5 - wantY) > kNear) ++wrong;
        }
    EXPECT_GT(inside, 1000) << "the case must cover much of the target";
    EXPECT_EQ(missing, 0) << "of " << inside << " pixels well inside the quad";
    EXPECT_EQ(wrong, 0) << "of " << inside << " pixels well inside the quad";
}

INSTANTIATE_TEST_SUITE_P(
    PastWhatSdlSumsIn32Bits, TurnedQuads,
    ::testing::Values(Turned{"BackdropTurnedATenthOfADegree", 1282, 722, 640, 360, 1282, 722, 0.1f},
                      Turned{"BackdropTurnedOneDegree", 1282, 722, 640, 360, 1282, 722, 1},
                      Turned{"BackdropTurnedMirrored", 1282, 722, 640, 360, 1282, 722, -1, true},
                      Turned{"ParticleOfTenUnitsAt45Degrees", 1333, 1333, 500, 300, 1333, 1333, 45},
                      Turned{"BiggestPictureTurnedUpsideDown", 4096, 4096, 640, 360, 4096, 4096, 180},
                      Turned{"CornersFarOffTheTarget", 512, 256, 3e5f, 360, 6e5f, 3e5f, 10},
                      Turned{"UprightScaledFarUpPastTheTarget", 1024, 1024, 9000, 9000, 20000, 20000, 0},
                      Turned{"SmallAndTurnedAsSdlDrawsItSafely", 200, 100, 640, 360, 400, 300, 30},
                      Turned{"SmallMirrored", 600, 300, 640, 360, 600, 300, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// What SDL draws safely as it is reaches it untouched, so real scenes draw as they did: an
// upright backdrop a little bigger than the window (a scaled copy), a small turned sprite.
TEST(SafeQuad, WhatSdlDrawsSafelyGoesAsItIs) {
    for (const Turned& t : {Turned{"backdrop", 1282, 722, 640, 360, 1282, 722, 0},
                            Turned{"sprite", 300, 300, 200, 300, 300, 300, 20},
                            Turned{"long strip upright", 4096, 600, 1500, 360, 4266, 600, 0}}) {
        std::vector<SDL_Vertex> q = corners(t);
        SafeGeometry g = safeQuad(q.data(), t.texW, t.texH, kOutW, kOutH);
        ASSERT_EQ(g.vertices.size(), 4u) << t.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(g.vertices[i].position.x, q[i].position.x) << t.name;
            EXPECT_EQ(g.vertices[i].position.y, q[i].position.y) << t.name;
            EXPECT_EQ(g.vertices[i].tex_coord.x, q[i].tex_coord.x) << t.name;
        }
        EXPECT_EQ(g.indices, (std::vector<int>{0, 1, 2, 0, 2, 3})) << t.name;
    }
}

// A turned square picture drawn at its own size: SDL's sum is about 4 n^3 for a triangle
// whose third corner is the far one, which passes 2^31 between 813 and 814 pixels a side
// (where its software renderer was seen to start crashing). Taken from another corner, the
// same triangle is safe, and the quad is handed over as the same two triangles.
TEST(SafeQuad, ATriangleIsTakenFromTheCornerSdlHandlesSafely) {
    for (int side : {813, 814}) {
        std::vector<SDL_Vertex> q = corners(Turned{"square", side, side, 640, 360, float(side), float(side), 1});
        EXPECT_EQ(drawnSafely(q[0], q[1], q[2], side, side, kOutW, kOutH), side == 813) << side;
        EXPECT_TRUE(drawnSafely(q[1], q[2], q[0], side, side, kOutW, kOutH)) << side;
        SafeGeometry g = safeQuad(q.data(), side, side, kOutW, kOutH);
        EXPECT_EQ(g.vertices.size(), 4u) << side;
        ASSERT_EQ(g.indices.size(), 6u) << side;
        for (size_t i = 0; i < 6; i += 3)
            EXPECT_TRUE(drawnSafely(g.vertices[size_t(g.indices[i])], g.vertices[size_t(g.indices[i + 1])],
                                    g.vertices[size_t(g.indices[i + 2])], side, side, kOutW, kOutH));
    }
}

// Cut up, every triangle is one SDL draws safely, all within the target, and together they
// cover the visible part once: the cut pieces share their corners exactly.
TEST(SafeQuad, ACutUpQuadIsSafeEverywhereAndCoversItsVisiblePartOnce) {
    const Turned t{"far", 4096, 4096, 640, 360, 6e4f, 6e4f, 33};
    std::vector<SDL_Vertex> q = corners(t);
    SafeGeometry g = safeQuad(q.data(), t.texW, t.texH, kOutW, kOutH);
    ASSERT_TRUE(g.indices.empty());
    ASSERT_FALSE(g.vertices.empty());
    double area = 0;
    for (size_t i = 0; i < g.vertices.size(); i += 3) {
        const SDL_Vertex &a = g.vertices[i], &b = g.vertices[i + 1], &c = g.vertices[i + 2];
        EXPECT_TRUE(drawnSafely(a, b, c, t.texW, t.texH, kOutW, kOutH)) << i / 3;
        for (const SDL_Vertex* v : {&a, &b, &c}) {
            EXPECT_GE(v->position.x, 0);
            EXPECT_LE(v->position.x, kOutW);
            EXPECT_GE(v->position.y, 0);
            EXPECT_LE(v->position.y, kOutH);
        }
        area += std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                         (b.position.y - a.position.y) * (c.position.x - a.position.x)) / 2;
    }
    EXPECT_NEAR(area, double(kOutW) * kOutH, kOutW * kOutH * 1e-4) << "the quad covers the whole target";
}

TEST(SafeQuad, ACornerThatIsNotANumberDrawsNothing) {
    std::vector<SDL_Vertex> q = corners(Turned{"nan", 512, 512, 640, 360, 2000, 2000, 10});
    q[2].position.x = std::nanf("");
    EXPECT_TRUE(safeQuad(q.data(), 512, 512, kOutW, kOutH).vertices.empty());
    q[2].position.x = INFINITY;
    EXPECT_TRUE(safeQuad(q.data(), 512, 512, kOutW, kOutH).vertices.empty());
}

}  // namespace
}  // namespace dy
