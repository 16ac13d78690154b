// A picture too big for one texture is held in tiles and drawn as if it were one: every
// pixel lands where the single texture would put it, flipped and cropped draws included.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/svg_rasteriser.h"
#include "platform/sdl/tiled_texture.h"

namespace dy {
namespace {

// A pattern where every pixel differs from its neighbours, so a tile drawn a pixel off or
// from the wrong part of the picture shows.
Uint32 pattern(int x, int y) {
    auto r = static_cast<Uint32>((x * 7 + y * 3) & 255), g = static_cast<Uint32>((x * 13 + y * 29) & 255);
    auto b = static_cast<Uint32>((x ^ y) & 255);
    return 0xff000000u | (r << 16) | (g << 8) | b;
}

struct Crop {
    const char* name;
    float u0, u1, v0, v1;  // the part of the picture drawn, u0 > u1 for a mirrored draw
};

void PrintTo(const Crop& c, std::ostream* os) { *os << c.name; }

class Tiles : public ::testing::TestWithParam<Crop> {};

TEST_P(Tiles, DrawEveryPixelWhereOneTextureWould) {
    const Crop& c = GetParam();
    const int W = TiledTexture::kSide * 2 + 300, H = TiledTexture::kSide + 77;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SvgRasteriser::kTextureFormat);
    ASSERT_TRUE(src);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) static_cast<Uint32*>(src->pixels)[y * src->pitch / 4 + x] = pattern(x, y);
    // Drawn a little bigger than the picture, so that a picture pixel covers a screen pixel
    // or more, at a scale where pixel centres seldom fall on the edge between two picture
    // pixels (where either answer would be right).
    constexpr float kScale = 1.3713f;
    const int outW = static_cast<int>(std::abs(c.u1 - c.u0) * static_cast<float>(W) * kScale + 0.5f);
    const int outH = static_cast<int>(std::abs(c.v1 - c.v0) * static_cast<float>(H) * kScale + 0.5f);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SvgRasteriser::kTextureFormat);
    // Nearest sampling, whatever an earlier test in this process set: the comparison is
    // pixel for pixel.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
    ASSERT_TRUE(r) << SDL_GetError();
    TiledTexture t(W, H);
    // Filled from a copy whose rows are wiped as soon as the tiles say they are sent, as
    // the renderer gives their memory back: a row wiped too early shows as wrong pixels.
    SDL_Surface* feed = SDL_DuplicateSurface(src);
    ASSERT_TRUE(feed);
    for (int i = 0; i < 1000 && !t.complete(); ++i) {
        ASSERT_TRUE(t.step(r, feed)) << SDL_GetError();
        SDL_memset(feed->pixels, 0, static_cast<size_t>(t.rowsSent()) * static_cast<size_t>(feed->pitch));
    }
    EXPECT_EQ(t.rowsSent(), H);
    SDL_FreeSurface(feed);
    ASSERT_TRUE(t.complete());
    EXPECT_GT(t.bytes(), static_cast<size_t>(W) * H * 4) << "tiles overlap, so they hold a little more";
    const float fw = static_cast<float>(outW), fh = static_cast<float>(outH);
    Vertex v[4] = {{{0, 0}, {c.u0, c.v0}}, {{fw, 0}, {c.u1, c.v0}}, {{fw, fh}, {c.u1, c.v1}}, {{0, fh}, {c.u0, c.v1}}};
    // What one texture of the whole picture draws, read back, then the same with the tiles.
    auto drawn = [&](auto&& draw) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        draw();
        SDL_RenderPresent(r);
        const auto* p = static_cast<const Uint32*>(out->pixels);
        return std::vector<Uint32>(p, p + out->pitch / 4 * outH);
    };
    SDL_Texture* one = SDL_CreateTextureFromSurface(r, src);
    ASSERT_TRUE(one);
    std::vector<Uint32> want = drawn([&] {
        SDL_Vertex sv[4];
        for (int i = 0; i < 4; ++i) sv[i] = {{v[i].pos.x, v[i].pos.y}, {255, 255, 255, 255}, {v[i].uv.x, v[i].uv.y}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r, one, sv, 4, idx, 6);
    });
    std::vector<Uint32> got = drawn([&] { t.draw(r, v, {1, 1, 1, 1}); });
    SDL_DestroyTexture(one);
    // A tile's part of the quad is its own pair of triangles, interpolated from its own
    // corners, so where a pixel centre lies within rounding of the edge between two picture
    // pixels it may take the other one: a shift under a screen pixel, which nobody sees. A
    // tile drawn from the wrong part of the picture, or shifted, matches none of the
    // neighbours.
    const int pitch = out->pitch / 4;
    int wrong = 0, firstX = -1, firstY = -1;
    // The quad's last column and row are left out: there the software rasteriser reads a
    // texture coordinate of exactly 1, which a tile and the single texture clamp apart.
    for (int y = 0; y < outH - 1; ++y)
        for (int x = 0; x < outW - 1; ++x) {
            Uint32 g = got[static_cast<size_t>(y * pitch + x)];
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    int xx = std::clamp(x + dx, 0, outW - 1), yy = std::clamp(y + dy, 0, outH - 1);
                    near = want[static_cast<size_t>(yy * pitch + xx)] == g;
                }
            if (!near && wrong++ == 0) firstX = x, firstY = y;
        }
    EXPECT_EQ(wrong, 0) << wrong << " pixels unlike the single texture's, the first at " << firstX << "," << firstY;
    t.destroy();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(out);
    SDL_FreeSurface(src);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Tiles,
                         ::testing::Values(Crop{"Whole", 0, 1, 0, 1}, Crop{"Mirrored", 1, 0, 0, 1},
                                           Crop{"AcrossTheTileEdges", 0.3f, 0.8f, 0.2f, 1},
                                           Crop{"WithinOneTile", 0.05f, 0.3f, 0, 0.5f}),
                         [](const ::testing::TestParamInfo<Crop>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace dy
