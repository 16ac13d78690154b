#pragma once
#include <algorithm>
#include <cmath>

#include "data_limits.h"
#include "math.h"

namespace dy {

struct PixelSize {
    int w = 1, h = 1;
};

// Above this height the classes are closer together (a fourth root of two apart): such
// pictures are backdrops and panels, megabytes each, which seldom pulse, and a step of the
// square root of two would cost them up to twice the memory of what they cover.
constexpr float kFineClassesFromPx = 512;

// The pixel size a picture is rasterised at: its on-screen height (never below its size at
// scale 1) rounded up to the next class, so a pulse or a bounce reuses one texture, and the
// texture is never smaller than what it covers.
inline PixelSize textureSizeClass(Vec2 size, Vec2 worldScale, float pxPerUnit) {
    float s = std::max(1.f, std::max(std::abs(worldScale.x), std::abs(worldScale.y)));
    float h = std::abs(size.y) * pxPerUnit * s;
    float w = std::abs(size.x) * pxPerUnit * s;
    if (!(h > 1) || !std::isfinite(h) || !std::isfinite(w)) return {std::max(1, static_cast<int>(std::lround(std::min(w, 4096.f)))), 1};
    const float perOctave = h > kFineClassesFromPx ? 4.f : 2.f;
    int k = static_cast<int>(std::ceil(perOctave * std::log2(h) - 1e-4f));
    float cls = std::exp2(static_cast<float>(k) / perOctave);
    int hpx = static_cast<int>(std::ceil(std::max(cls, h) - 1e-3f));
    float grow = static_cast<float>(hpx) / h;
    int wpx = std::max(1, static_cast<int>(std::ceil(w * grow - 1e-3f)));
    return {wpx, hpx};
}

// The size a sprite's picture is asked for at: its class, brought within the renderer's
// largest side with its shape kept (a wide backdrop scaled far up gets a softer picture,
// not a huge one). The draw and the coming scene's preparation must ask the same.
inline PixelSize pictureSize(Vec2 size, Vec2 worldScale, float pxPerUnit) {
    PixelSize p = textureSizeClass(size, worldScale, pxPerUnit);
    const int side = limits::kTextureSide;
    if (p.w <= side && p.h <= side) return p;
    double k = static_cast<double>(side) / std::max(p.w, p.h);
    return {std::clamp(static_cast<int>(std::lround(p.w * k)), 1, side), std::clamp(static_cast<int>(std::lround(p.h * k)), 1, side)};
}

}  // namespace dy
