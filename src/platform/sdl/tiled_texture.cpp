#include "tiled_texture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "safe_geometry.h"
#include "svg_rasteriser.h"

namespace dy {

namespace {
// Rows sent in one go: a few hundred kilobytes, well under a millisecond.
constexpr int kBandBytes = 256 * 1024;

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

Vec2 lerp(Vec2 a, Vec2 b, float k) { return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k}; }
}  // namespace

TiledTexture::TiledTexture(int w, int h, int side) : w_(w), h_(h) {
    side = std::max(64, side);
    for (int y0 = 0; y0 < h; y0 += side)
        for (int x0 = 0; x0 < w; x0 += side) {
            Tile t{};
            t.x0 = x0, t.y0 = y0, t.x1 = std::min(w, x0 + side), t.y1 = std::min(h, y0 + side);
            t.px = std::max(0, t.x0 - 1), t.py = std::max(0, t.y0 - 1);
            t.w = std::min(w, t.x1 + 1) - t.px, t.h = std::min(h, t.y1 + 1) - t.py;
            tiles_.push_back(t);
        }
}

size_t TiledTexture::bytes() const {
    size_t n = 0;
    for (const Tile& t : tiles_) n += static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4;
    return n;
}

bool TiledTexture::step(SDL_Renderer* r, const SDL_Surface* s) {
    if (filling_ >= tiles_.size()) return true;
    Tile& t = tiles_[filling_];
    if (!t.texture) {
        t.texture = SDL_CreateTexture(r, SvgRasteriser::kTextureFormat, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
        if (!t.texture) return false;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        row_ = 0;
        return true;
    }
    const int band = std::max(1, kBandBytes / std::max(1, t.w * 4));
    SDL_Rect rect{0, row_, t.w, std::min(band, t.h - row_)};
    const auto* from = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(t.py + row_) * s->pitch +
                       static_cast<ptrdiff_t>(t.px) * 4;
    int pitch = s->pitch;
    if (s->format->format == SDL_PIXELFORMAT_ABGR8888) {
        // An SVG's own layout: red and blue change places a band at a time, here on the
        // game thread, as SDL's conversion is not to be used on the worker.
        static thread_local std::vector<Uint32> band32;
        band32.resize(static_cast<size_t>(t.w) * static_cast<size_t>(rect.h));
        for (int y = 0; y < rect.h; ++y) {
            const auto* in = reinterpret_cast<const Uint32*>(from + static_cast<ptrdiff_t>(y) * s->pitch);
            Uint32* out = band32.data() + static_cast<size_t>(y) * static_cast<size_t>(t.w);
            for (int x = 0; x < t.w; ++x) out[x] = (in[x] & 0xff00ff00u) | ((in[x] & 0xffu) << 16) | ((in[x] >> 16) & 0xffu);
        }
        from = reinterpret_cast<const Uint8*>(band32.data());
        pitch = t.w * 4;
    } else if (s->format->format != SvgRasteriser::kTextureFormat) {
        return false;
    }
    if (SDL_UpdateTexture(t.texture, &rect, from, pitch) != 0) return false;
    row_ += rect.h;
    if (row_ >= t.h) ++filling_, row_ = 0;
    return true;
}

int TiledTexture::rowsSent() const {
    if (tiles_.empty()) return 0;
    if (filling_ >= tiles_.size()) return h_;
    const Tile& t = tiles_[filling_];
    // Tiles to its right read this band of rows from its top; the band below reads from one
    // row above this band's end, the overlap.
    if (t.x1 < w_ || !t.texture) return t.py;
    return t.y1 >= h_ ? t.py + row_ : std::min(t.py + row_, t.y1 - 1);
}

void TiledTexture::destroy() {
    for (Tile& t : tiles_)
        if (t.texture) SDL_DestroyTexture(t.texture), t.texture = nullptr;
    tiles_.clear();
    filling_ = 0;
}

void TiledTexture::draw(SDL_Renderer* r, const Vertex v[4], Color tint) const {
    if (!complete()) return;
    SDL_Color col{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
    if (tiles_.size() == 1) {
        SDL_Vertex sv[4];
        for (int i = 0; i < 4; ++i) sv[i] = {{v[i].pos.x, v[i].pos.y}, col, {v[i].uv.x, v[i].uv.y}};
        drawSafeQuad(r, tiles_.front().texture, sv);
        return;
    }
    // Each tile draws the part of the quad whose picture it holds: the quad is cut where u
    // and v cross the tile's edges, and the part's corners placed along the quad's own.
    const float uA = v[0].uv.x, uB = v[1].uv.x, vA = v[0].uv.y, vB = v[3].uv.y;
    auto at = [&](float s, float t) { return lerp(lerp(v[0].pos, v[1].pos, s), lerp(v[3].pos, v[2].pos, s), t); };
    auto span = [](float a, float b, float lo, float hi, float& s0, float& s1) {
        if (a == b) {
            s0 = 0, s1 = 1;
            return a >= lo && a <= hi;
        }
        s0 = (lo - a) / (b - a), s1 = (hi - a) / (b - a);
        if (s0 > s1) std::swap(s0, s1);
        s0 = std::max(0.f, s0), s1 = std::min(1.f, s1);
        return s0 < s1;
    };
    const float W = static_cast<float>(w_), H = static_cast<float>(h_);
    for (const Tile& t : tiles_) {
        float s0, s1, t0, t1;
        if (!span(uA, uB, static_cast<float>(t.x0) / W, static_cast<float>(t.x1) / W, s0, s1)) continue;
        if (!span(vA, vB, static_cast<float>(t.y0) / H, static_cast<float>(t.y1) / H, t0, t1)) continue;
        const float ss[4] = {s0, s1, s1, s0}, ts[4] = {t0, t0, t1, t1};
        SDL_Vertex sv[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 p = at(ss[i], ts[i]);
            float u = (uA + (uB - uA) * ss[i]) * W, vv = (vA + (vB - vA) * ts[i]) * H;
            sv[i] = {{p.x, p.y}, col, {(u - static_cast<float>(t.px)) / static_cast<float>(t.w), (vv - static_cast<float>(t.py)) / static_cast<float>(t.h)}};
        }
        drawSafeQuad(r, t.texture, sv);
    }
}

}  // namespace dy
