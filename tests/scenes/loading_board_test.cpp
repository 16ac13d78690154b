// The loading screen's board around the big banner: the banner stands where the ad network
// puts it (the view's bottom-left corner), so the board's window must meet it there, with
// the same width of frame on every side the picture leaves open.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "ads/sim/banner_layer.h"
#include "game/scene_list.h"
#include "platform/sdl/svg_rasteriser.h"
#include "support/harness.h"

namespace dy::test {
namespace {

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // How light the board is here; 0 outside the picture.
    float luma(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
    }
};

Pixels rasterise(const std::string& path, int w, int h) {
    Pixels out;
    SDL_Surface* s = SvgRasteriser::rasterise(path, w, h);
    if (!s) return out;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return out;
    out.w = c->w, out.h = c->h;
    out.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
    for (int y = 0; y < c->h; ++y)
        memcpy(&out.rgba[static_cast<size_t>(y) * c->w * 4], static_cast<uint8_t*>(c->pixels) + y * c->pitch,
               static_cast<size_t>(c->w) * 4);
    SDL_FreeSurface(c);
    return out;
}

struct Box {
    float left, right, bottom, top;  // screen-space units, y up
};

class LoadingBoard : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(LoadingBoard, FramesTheBigBannerEvenly) {
    auto [sw, sh] = GetParam();
    Harness h;
    h.load(kLoadingScreen);
    GameObject& board = h.obj("loadingAd");
    const UIImage& img = *board.get<UIImage>();
    const Vec2 at{board.position().x, board.position().y};
    const Box b{at.x - img.size.x / 2, at.x + img.size.x / 2, at.y - img.size.y / 2, at.y + img.size.y / 2};

    View v;
    v.fit(sw, sh);
    float x, y, w, hgt;
    BannerLayer::place(v, BannerSize::mediumRectangle, AdPosition::bottomLeft, x, y, w, hgt);
    Vec2 tl = v.screenToWorld({x, y}, true), br = v.screenToWorld({x + w, y + hgt}, true);
    const Box ad{tl.x, br.x, br.y, tl.y};

    const float eps = 1e-3f;
    // Wholly on screen, and the banner wholly on the board.
    EXPECT_GE(b.left, -View::kWidth / 2 - eps);
    EXPECT_LE(b.right, View::kWidth / 2 + eps);
    EXPECT_GE(b.bottom, -View::kHeight / 2 - eps);
    EXPECT_LE(b.top, View::kHeight / 2 + eps);
    EXPECT_GE(ad.left, b.left - eps);
    EXPECT_LE(ad.right, b.right + eps);
    EXPECT_GE(ad.bottom, b.bottom - eps);
    EXPECT_LE(ad.top, b.top + eps);

    // The board drawn at 100 px a unit: walk out from the middle of each open side of the
    // banner across the frame, to where the board's light planks begin.
    const float ppu = 100;
    Pixels px = rasterise(std::string(DUCKYARD_DATA_DIR) + "/" + img.image, static_cast<int>(img.size.x * ppu),
                          static_cast<int>(img.size.y * ppu));
    ASSERT_GT(px.w, 0) << img.image;
    auto col = [&](float u) { return static_cast<int>((u - b.left) * ppu); };
    auto row = [&](float u) { return static_cast<int>((b.top - u) * ppu); };
    const float plank = 0.9f * px.luma(px.w * 3 / 4, px.h - 40);  // the lower plank, right of the window
    ASSERT_GT(plank, 100.f);
    auto frame = [&](int x0, int y0, int dx, int dy) {
        int n = 0;
        while (n < 200 && px.luma(x0 + n * dx, y0 + n * dy) < plank) ++n;
        return n;
    };
    struct Side {
        const char* name;
        bool open;  // the banner does not lie on the view's edge here
        int width;  // frame between the banner and the planks, in pixels
    };
    const int midX = col((ad.left + ad.right) / 2), midY = row((ad.bottom + ad.top) / 2);
    std::vector<Side> sides = {
        {"top", ad.top < View::kHeight / 2 - eps, frame(midX, row(ad.top) - 1, 0, -1)},
        {"right", ad.right < View::kWidth / 2 - eps, frame(col(ad.right) + 1, midY, 1, 0)},
        {"bottom", ad.bottom > -View::kHeight / 2 + eps, frame(midX, row(ad.bottom) + 1, 0, 1)},
        {"left", ad.left > -View::kWidth / 2 + eps, frame(col(ad.left) - 1, midY, -1, 0)},
    };
    std::vector<int> widths;
    for (const Side& s : sides) {
        if (!s.open) continue;
        EXPECT_GE(s.width, 15) << s.name << ": the planks run up to the banner";
        EXPECT_LE(s.width, 40) << s.name << ": a gap, not a frame";
        widths.push_back(s.width);
    }
    ASSERT_GE(widths.size(), 2u) << "the banner is framed on its open sides";
    for (size_t i = 1; i < widths.size(); ++i) EXPECT_NEAR(widths[i], widths[0], 2) << "the frame is uneven";

    // Nothing of the window's pale ground shows past the banner on its open sides.
    for (const Side& s : sides) {
        if (!s.open) continue;
        for (int k = 1; k <= 3; ++k) {
            int xx = s.name == std::string("right") ? col(ad.right) + k : midX;
            int yy = s.name == std::string("top") ? row(ad.top) - k : midY;
            EXPECT_LT(px.luma(xx, yy), plank) << s.name << ": the window's ground peeks out " << k << " px";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LoadingBoard,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2400, 1080},
                                           std::pair{960, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace dy::test
