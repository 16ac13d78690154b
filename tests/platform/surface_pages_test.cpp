// The rows of a picture already sent to its texture give their memory back while the rest
// of the picture waits: what is still to be sent must come through untouched.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/sdl/surface_pages.h"
#include "platform/sdl/svg_rasteriser.h"

namespace dy {
namespace {

Uint32 at(const SDL_Surface* s, int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }

TEST(SurfacePages, RowsStillToBeSentAreKeptAndTheMarkOnlyMovesOn) {
    const int W = 1000, H = 600;  // 4000-byte rows: pages and rows do not line up
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SvgRasteriser::kTextureFormat);
    ASSERT_TRUE(s);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = 0xff000000u | static_cast<Uint32>(y * W + x + 1);
    size_t mark = 0;
    for (int sent : {0, 3, 100, 100, 250, 599, 600}) {
        size_t before = mark;
        mark = releaseSentRows(s, mark, sent);
        EXPECT_GE(mark, before) << "the mark went back at " << sent << " rows";
        EXPECT_LE(mark, static_cast<size_t>(sent) * static_cast<size_t>(s->pitch));
        for (int y = sent; y < H; ++y)
            for (int x : {0, W / 2, W - 1}) ASSERT_EQ(at(s, x, y), 0xff000000u | static_cast<Uint32>(y * W + x + 1)) << "row " << y << " after " << sent;
    }
#if defined(__linux__)
    EXPECT_GT(mark, static_cast<size_t>(590) * static_cast<size_t>(s->pitch)) << "nearly every sent row went back";
    EXPECT_EQ(at(s, W / 2, 300), 0u) << "a row given back reads as nothing";
#endif
    EXPECT_EQ(releaseSentRows(nullptr, 7, 10), 7u);
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace dy
