#include "letterbox.h"

#include <algorithm>
#include <cmath>

#include "game_object.h"
#include "sprite.h"

namespace dy {

namespace {

struct Rect {
    float x, y, w, h;
};

Color clamp01(Color c) {
    auto f = [](float v) { return std::clamp(v, 0.f, 1.f); };
    return {f(c.r), f(c.g), f(c.b), f(c.a)};
}


// A backdrop sprite's world box and which way its picture runs along each axis.
struct Backdrop {
    const Sprite* sprite;
    float minX, maxX, minY, maxY;
    bool uRight;  // picture u grows to the right in the world
    bool vDown;   // picture v grows downwards in the world

    float u(float x) const {
        float k = (x - minX) / (maxX - minX);
        return uRight ? k : 1 - k;
    }
    float v(float y) const {
        float k = (maxY - y) / (maxY - minY);
        return vDown ? k : 1 - k;
    }
};

// A sprite that fills the whole view when it stands in it: only these are the scene's
// backdrop. Turned sprites are left out, their edges would not meet the bars squarely.
bool asBackdrop(const DrawItem& d, Backdrop& out) {
    if (d.ui || d.component->typeName() != Sprite::kTypeName) return false;
    const auto& s = static_cast<const Sprite&>(*d.component);
    if (s.color.a <= 0 || s.image.empty()) return false;
    Affine w = d.component->gameObject().worldTransform();
    if (std::abs(w.b) > 1e-4f || std::abs(w.c) > 1e-4f) return false;
    auto at = [&](float u, float v) {
        return w.apply({(u - s.pivot.x) * s.size.x, (s.pivot.y - v) * s.size.y});
    };
    Vec2 topLeft = at(0, 0), bottomRight = at(1, 1);
    out = {&s,
           std::min(topLeft.x, bottomRight.x),
           std::max(topLeft.x, bottomRight.x),
           std::min(topLeft.y, bottomRight.y),
           std::max(topLeft.y, bottomRight.y),
           (topLeft.x < bottomRight.x) != s.flipX,
           topLeft.y > bottomRight.y};
    const float eps = 0.005f;
    return out.maxX - out.minX >= View::kWidth - eps && out.maxY - out.minY >= View::kHeight - eps;
}

}  // namespace

Color Letterbox::tone(Color edge) {
    Color c = clamp01(edge);
    const float k = 1 - kShade;
    return {c.r * k, c.g * k, c.b * k, 1};
}

void Letterbox::draw(Renderer& r, const View& view, const std::vector<DrawItem>& items, Color background,
                     const PathOf& pathOf) {
    const float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
    const bool sides = view.vpX >= 0.5f, ends = view.vpY >= 0.5f;
    if (!sides && !ends) return;
    std::vector<Rect> bars;
    if (sides) {
        bars.push_back({0, 0, view.vpX, H});
        bars.push_back({view.vpX + view.vpW, 0, W - view.vpX - view.vpW, H});
    } else {
        bars.push_back({0, 0, W, view.vpY});
        bars.push_back({0, view.vpY + view.vpH, W, H - view.vpY - view.vpH});
    }
    // Opaque first: this is what hides the world beyond the view. It is the camera's own
    // colour, darkened with the mirror by the one veil at the end, so where a backdrop is
    // translucent the two blend as they do in the picture.
    for (const Rect& b : bars) {
        Color ground = clamp01(background);
        r.fillRect(b.x, b.y, b.w, b.h, {ground.r, ground.g, ground.b, 1});
    }

    const float ppu = view.pxPerUnit();
    const Vec2 cam = view.camera;
    const float left = cam.x - View::kWidth / 2, right = cam.x + View::kWidth / 2;
    const float bottom = cam.y - View::kHeight / 2, top = cam.y + View::kHeight / 2;
    // The bars mirror the strip of backdrop just inside the view, as deep as the bar is.
    const float reach = std::min(sides ? view.vpX / ppu : view.vpY / ppu, sides ? View::kWidth : View::kHeight);

    for (const DrawItem& d : items) {
        Backdrop bd;
        if (!asBackdrop(d, bd)) continue;
        const Sprite& s = *bd.sprite;
        if (s.image.empty()) continue;
        int wpx = std::max(2, static_cast<int>(std::lround(s.size.x * kBlurPxPerUnit)));
        int hpx = std::max(2, static_cast<int>(std::lround(s.size.y * kBlurPxPerUnit)));
        TextureInfo tex = r.loadImage(pathOf(s.image), wpx, hpx);
        if (tex.id < 0) continue;
        Color tint = clamp01(s.color);
        // One mirrored strip: world span [a, b] along the bar's axis, reflected about `edge`.
        auto strip = [&](float edge, float a, float b) {
            if (b - a <= 1e-4f) return;
            float m0 = 2 * edge - b, m1 = 2 * edge - a;  // where the reflection lands, low to high
            Vertex v[4];
            if (sides) {
                if (bd.minY > bottom + 0.005f || bd.maxY < top - 0.005f) return;
                // m0 shows the picture at b, m1 at a; full height of the sprite.
                Vec2 p0 = view.worldToScreen({m0, bd.maxY}), p1 = view.worldToScreen({m1, bd.minY});
                float ua = bd.u(a), ub = bd.u(b), vt = bd.v(bd.maxY), vb = bd.v(bd.minY);
                v[0] = {{p0.x, p0.y}, {ub, vt}};
                v[1] = {{p1.x, p0.y}, {ua, vt}};
                v[2] = {{p1.x, p1.y}, {ua, vb}};
                v[3] = {{p0.x, p1.y}, {ub, vb}};
            } else {
                if (bd.minX > left + 0.005f || bd.maxX < right - 0.005f) return;
                Vec2 p0 = view.worldToScreen({bd.minX, m1}), p1 = view.worldToScreen({bd.maxX, m0});
                float va = bd.v(a), vb = bd.v(b), ul = bd.u(bd.minX), ur = bd.u(bd.maxX);
                v[0] = {{p0.x, p0.y}, {ul, va}};
                v[1] = {{p1.x, p0.y}, {ur, va}};
                v[2] = {{p1.x, p1.y}, {ur, vb}};
                v[3] = {{p0.x, p1.y}, {ul, vb}};
            }
            r.drawQuad(tex.id, v, tint);
        };
        if (sides) {
            strip(left, std::max(left, bd.minX), std::min(left + reach, bd.maxX));
            strip(right, std::max(right - reach, bd.minX), std::min(right, bd.maxX));
        } else {
            strip(bottom, std::max(bottom, bd.minY), std::min(bottom + reach, bd.maxY));
            strip(top, std::max(top - reach, bd.minY), std::min(top, bd.maxY));
        }
    }
    // Black laid over at kShade takes everything under it to tone() of what it shows.
    for (const Rect& b : bars) r.fillRect(b.x, b.y, b.w, b.h, {0, 0, 0, kShade});
}

}  // namespace dy
