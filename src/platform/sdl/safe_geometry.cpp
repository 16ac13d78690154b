#include "safe_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace dy {

namespace {

bool fits(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

// A corner in SDL's fixed point: whole pixels, then one bit more.
struct Fixed {
    int64_t x, y;
};

bool toFixed(const SDL_FPoint& p, Fixed& out) {
    // Past this a float's conversion to int, or its shift, is already out of range.
    constexpr float kFar = 1 << 29;
    if (!(std::abs(p.x) < kFar && std::abs(p.y) < kFar)) return false;
    out = {static_cast<int64_t>(static_cast<int>(p.x)) * 2, static_cast<int64_t>(static_cast<int>(p.y)) * 2};
    return true;
}

// AB x AC, as SDL works it out, each part of it checked.
int64_t cross(const Fixed& a, const Fixed& b, int64_t cx, int64_t cy, bool& ok) {
    const int64_t p = (b.x - a.x) * (cy - a.y), q = (b.y - a.y) * (cx - a.x);
    ok = ok && fits(b.x - a.x) && fits(cy - a.y) && fits(b.y - a.y) && fits(cx - a.x) && fits(p) && fits(q) && fits(p - q);
    return p - q;
}

bool sameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// SDL draws an upright quad of one colour as a scaled copy, not as triangles.
bool upright(const SDL_Vertex q[4]) {
    const auto& p = [&](int i) { return q[i].position; };
    const bool across = p(0).y == p(1).y && p(1).x == p(2).x && p(2).y == p(3).y && p(3).x == p(0).x;
    const bool down = p(0).x == p(1).x && p(1).y == p(2).y && p(2).x == p(3).x && p(3).y == p(0).y;
    return (across || down) && sameColour(q[0].color, q[1].color) && sameColour(q[0].color, q[2].color) &&
           sameColour(q[0].color, q[3].color);
}

SDL_Vertex mix(const SDL_Vertex& a, const SDL_Vertex& b, float k) {
    SDL_Vertex v = a;
    v.position = {a.position.x + (b.position.x - a.position.x) * k, a.position.y + (b.position.y - a.position.y) * k};
    v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * k, a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * k};
    return v;
}

bool before(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x < b.position.x || (a.position.x == b.position.x && a.position.y < b.position.y);
}

// Point m of k along the edge from a to b, worked out the same way whichever way round the
// edge is walked: the triangles on both sides of it then share their corners exactly, so
// no pixel along it is left out or drawn twice.
SDL_Vertex along(const SDL_Vertex& a, const SDL_Vertex& b, int m, int k) {
    if (before(b, a)) return along(b, a, k - m, k);
    if (m == 0) return a;
    if (m == k) return b;
    return mix(a, b, static_cast<float>(m) / static_cast<float>(k));
}

// The polygon's part on the side of a line where `inside` holds; where an edge crosses it,
// the new corner lies exactly on it (`axis` x or y at `at`).
using Polygon = std::vector<SDL_Vertex>;
Polygon clipped(const Polygon& in, bool xAxis, float at, bool keepAbove) {
    Polygon out;
    auto coord = [&](const SDL_Vertex& v) { return xAxis ? v.position.x : v.position.y; };
    auto inside = [&](const SDL_Vertex& v) { return keepAbove ? coord(v) >= at : coord(v) <= at; };
    for (size_t i = 0; i < in.size(); ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % in.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) {
            const SDL_Vertex& lo = before(a, b) ? a : b;
            const SDL_Vertex& hi = before(a, b) ? b : a;
            SDL_Vertex c = mix(lo, hi, (at - coord(lo)) / (coord(hi) - coord(lo)));
            (xAxis ? c.position.x : c.position.y) = at;
            out.push_back(c);
        }
    }
    return out;
}

Polygon insideTarget(Polygon p, int outW, int outH) {
    p = clipped(p, true, 0, true);
    p = clipped(p, true, static_cast<float>(outW), false);
    p = clipped(p, false, 0, true);
    p = clipped(p, false, static_cast<float>(outH), false);
    for (SDL_Vertex& v : p)  // a hair outside [0, 1] from rounding would make SDL refuse the lot
        v.tex_coord = {std::clamp(v.tex_coord.x, 0.f, 1.f), std::clamp(v.tex_coord.y, 0.f, 1.f)};
    return p;
}

double area(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::abs((double(b.position.x) - a.position.x) * (double(c.position.y) - a.position.y) -
                    (double(b.position.y) - a.position.y) * (double(c.position.x) - a.position.x)) /
           2;
}

// Each of the fan's triangles cut into k x k alike, corner (i, j) at i/k along its first
// edge and j/k along its second.
void lattice(const std::vector<std::array<SDL_Vertex, 3>>& fan, int k, SafeGeometry& g) {
    for (const auto& tri : fan) {
        const SDL_Vertex &a = tri[0], &b = tri[1], &c = tri[2];
        auto at = [&](int i, int j) {
            if (j == 0) return along(a, b, i, k);
            if (i == 0) return along(a, c, j, k);
            if (i + j == k) return along(b, c, j, k);
            SDL_Vertex v = a;
            const float s = static_cast<float>(i) / static_cast<float>(k), t = static_cast<float>(j) / static_cast<float>(k);
            v.position = {a.position.x + (b.position.x - a.position.x) * s + (c.position.x - a.position.x) * t,
                          a.position.y + (b.position.y - a.position.y) * s + (c.position.y - a.position.y) * t};
            v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * s + (c.tex_coord.x - a.tex_coord.x) * t,
                           a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * s + (c.tex_coord.y - a.tex_coord.y) * t};
            return v;
        };
        for (int i = 0; i < k; ++i)
            for (int j = 0; i + j < k; ++j) {
                for (const SDL_Vertex& v : {at(i, j), at(i + 1, j), at(i, j + 1)}) g.vertices.push_back(v);
                if (i + j + 1 < k)
                    for (const SDL_Vertex& v : {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}) g.vertices.push_back(v);
            }
    }
}

// The quad's part inside the target, in triangles SDL draws safely.
SafeGeometry cutUp(const SDL_Vertex q[4], int texW, int texH, int outW, int outH) {
    std::vector<std::array<SDL_Vertex, 3>> fan;
    double largest = 0;
    for (const auto& tri : {Polygon{q[0], q[1], q[2]}, Polygon{q[0], q[2], q[3]}}) {
        Polygon p = insideTarget(tri, outW, outH);
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            fan.push_back({p[0], p[i], p[i + 1]});
            largest = std::max(largest, area(p[0], p[i], p[i + 1]));
        }
    }
    // Twice the area in half pixels is 8 times it in pixels; its product with a texture
    // coordinate must stay under 2^31, with room for SDL's rounding of each corner.
    const double texels = std::max({texW, texH, 1});
    int k = std::max(1, static_cast<int>(std::ceil(std::sqrt(largest * 8 * texels * 2 / 2147483648.0))));
    constexpr int kMostCuts = 64;  // a target of 8K pixels by 8K needs about 40
    SafeGeometry g;
    for (; k <= kMostCuts; k *= 2) {
        g.vertices.clear();
        lattice(fan, k, g);
        bool all = true;
        for (size_t i = 0; all && i < g.vertices.size(); i += 3)
            all = drawnSafely(g.vertices[i], g.vertices[i + 1], g.vertices[i + 2], texW, texH, outW, outH);
        if (all) return g;
    }
    // Never reached with a real target; whatever SDL would not draw safely is left out.
    SafeGeometry kept;
    for (size_t i = 0; i < g.vertices.size(); i += 3)
        if (drawnSafely(g.vertices[i], g.vertices[i + 1], g.vertices[i + 2], texW, texH, outW, outH))
            kept.vertices.insert(kept.vertices.end(), g.vertices.begin() + static_cast<long>(i),
                                 g.vertices.begin() + static_cast<long>(i) + 3);
    return kept;
}

// An upright quad's part inside the target, still upright, so SDL still copies it.
SafeGeometry uprightInside(const SDL_Vertex q[4], int outW, int outH) {
    // Picture point (u, v) of a target point, from corner 0 and its two edges.
    const double ex = double(q[1].position.x) - q[0].position.x, ey = double(q[1].position.y) - q[0].position.y;
    const double fx = double(q[3].position.x) - q[0].position.x, fy = double(q[3].position.y) - q[0].position.y;
    const double det = ex * fy - ey * fx;
    SafeGeometry g;
    if (!(std::abs(det) > 0) || !std::isfinite(det)) return g;
    g.vertices.assign(q, q + 4);
    for (SDL_Vertex& v : g.vertices) {
        v.position = {std::clamp(v.position.x, 0.f, static_cast<float>(outW)), std::clamp(v.position.y, 0.f, static_cast<float>(outH))};
        const double px = double(v.position.x) - q[0].position.x, py = double(v.position.y) - q[0].position.y;
        const double s = (px * fy - py * fx) / det, t = (ex * py - ey * px) / det;
        auto uv = [&](float a, float b, float c) { return static_cast<float>(std::clamp(a + (b - a) * s + (c - a) * t, 0.0, 1.0)); };
        v.tex_coord = {uv(q[0].tex_coord.x, q[1].tex_coord.x, q[3].tex_coord.x), uv(q[0].tex_coord.y, q[1].tex_coord.y, q[3].tex_coord.y)};
    }
    if (g.vertices[0].position.x == g.vertices[2].position.x || g.vertices[0].position.y == g.vertices[2].position.y) {
        g.vertices.clear();  // wholly outside
        return g;
    }
    g.indices = {0, 1, 2, 0, 2, 3};
    return g;
}

}  // namespace

bool drawnSafely(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int texW, int texH, int outW, int outH) {
    Fixed d0, d1, d2;
    if (!toFixed(a.position, d0) || !toFixed(b.position, d1) || !toFixed(c.position, d2)) return false;
    bool ok = true;
    const int64_t twice = cross(d0, d1, d2.x, d2.y, ok);
    if (!ok) return false;
    if (twice == 0) return true;  // flat: SDL draws nothing
    // The pixels it walks: the corners' bounding box within the target.
    const int64_t x0 = std::max<int64_t>(0, std::min({d0.x, d1.x, d2.x}) >> 1);
    const int64_t y0 = std::max<int64_t>(0, std::min({d0.y, d1.y, d2.y}) >> 1);
    const int64_t x1 = std::min<int64_t>(outW, (std::max({d0.x, d1.x, d2.x}) >> 1) + 1);
    const int64_t y1 = std::min<int64_t>(outH, (std::max({d0.y, d1.y, d2.y}) >> 1) + 1);
    if (x0 >= x1 || y0 >= y1) return true;
    // The edge functions change linearly over the box: at its corners they are at their most.
    for (int64_t x : {x0, x1 - 1})
        for (int64_t y : {y0, y1 - 1}) {
            const int64_t px = x * 2 + 1, py = y * 2 + 1;
            cross(d1, d2, px, py, ok), cross(d2, d0, px, py, ok), cross(d0, d1, px, py, ok);
        }
    for (const Fixed* d : {&d0, &d1, &d2}) ok = ok && fits(d->x * 2) && fits(d->y * 2);
    // Texture coordinates outside [0, 1] SDL refuses before drawing anything.
    const int64_t s2x = static_cast<int>(c.tex_coord.x * static_cast<float>(texW));
    const int64_t s2y = static_cast<int>(c.tex_coord.y * static_cast<float>(texH));
    const int64_t doubled = twice < 0 ? -twice : twice;
    return ok && fits(s2x * doubled) && fits(s2y * doubled);
}

SafeGeometry safeQuad(const SDL_Vertex q[4], int texW, int texH, int outW, int outH) {
    SafeGeometry g;
    for (int i = 0; i < 4; ++i)  // a corner nowhere: nothing to draw, nor to cut up
        if (!std::isfinite(q[i].position.x) || !std::isfinite(q[i].position.y) || !std::isfinite(q[i].tex_coord.x) ||
            !std::isfinite(q[i].tex_coord.y))
            return g;
    if (upright(q)) {
        float x0 = std::min({q[0].position.x, q[1].position.x, q[2].position.x});
        float x1 = std::max({q[0].position.x, q[1].position.x, q[2].position.x});
        float y0 = std::min({q[0].position.y, q[1].position.y, q[2].position.y});
        float y1 = std::max({q[0].position.y, q[1].position.y, q[2].position.y});
        constexpr float kFar = 1 << 24;
        const bool far = !(std::abs(x0) < kFar && std::abs(x1) < kFar && std::abs(y0) < kFar && std::abs(y1) < kFar);
        const bool within = x0 >= 0 && y0 >= 0 && x1 <= static_cast<float>(outW) && y1 <= static_cast<float>(outH);
        // Reaching past the target, it is scaled into a scratch surface its own size first:
        // up to a few times the target's pixels is what real pictures cost.
        const double scratch = (double(x1) - x0) * (double(y1) - y0);
        if (!far && (within || scratch <= 4.0 * outW * outH)) {
            g.vertices.assign(q, q + 4);
            g.indices = {0, 1, 2, 0, 2, 3};
            return g;
        }
        return uprightInside(q, outW, outH);
    }
    // The same triangles, each taken from whichever corner SDL handles safely: it walks the
    // same pixels and samples the same texels (its sums come out the same in any turn).
    const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
    g.vertices.assign(q, q + 4);
    for (const auto& t : tris) {
        bool found = false;
        for (int turn = 0; turn < 3 && !found; ++turn) {
            const int i = t[turn], j = t[(turn + 1) % 3], k = t[(turn + 2) % 3];
            if (drawnSafely(q[i], q[j], q[k], texW, texH, outW, outH)) {
                g.indices.insert(g.indices.end(), {i, j, k});
                found = true;
            }
        }
        if (!found) return cutUp(q, texW, texH, outW, outH);
    }
    return g;
}

void drawSafeQuad(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex q[4]) {
    int texW = 0, texH = 0, outW = 0, outH = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &texW, &texH) != 0 || SDL_GetRendererOutputSize(r, &outW, &outH) != 0) return;
    const SafeGeometry g = safeQuad(q, texW, texH, outW, outH);
    if (g.vertices.empty()) return;
    SDL_RenderGeometry(r, t, g.vertices.data(), static_cast<int>(g.vertices.size()), g.indices.empty() ? nullptr : g.indices.data(),
                       static_cast<int>(g.indices.size()));
}

}  // namespace dy
