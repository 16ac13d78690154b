/*
 * Builds rounded boxes, panels and text labels from filled rectangles and textured quads, and
 * turns pointer events into taps. Drawing positions are rounded to whole pixels first. A panel is
 * one rounded box laid inside another, and the two label functions differ only in the point they
 * are placed by. TapArea converts events with pointerPixels and remembers between frames whether a
 * press began on its box.
 */
#include "sim_drawing.h"

#include <algorithm>
#include <cmath>

namespace dy {

void fillRounded(Renderer& r, Box b, float radius, Color c) {
    // Whole pixels, so the strips below meet the middle band without a seam.
    float x0 = std::round(b.x), y0 = std::round(b.y);
    // The edges are rounded and the size is taken from them, so boxes that share an edge still
    // meet: x 0.4 and w 1.2 give edges 0 and 2, hence a width of 2.
    b = {x0, y0, std::round(b.x + b.w) - x0, std::round(b.y + b.h) - y0};
    radius = std::clamp(std::floor(radius), 0.f, std::floor(std::min(b.w, b.h) / 2));
    if (radius < 1) {
        r.fillRect(b.x, b.y, b.w, b.h, c);
        return;
    }
    // The middle band, then one-pixel strips for the curved rows above and below it, so no
    // pixel is covered twice and a translucent colour stays even.
    r.fillRect(b.x, b.y + radius, b.w, b.h - 2 * radius, c);
    for (int i = 0; i < static_cast<int>(radius); ++i) {
        // Measured from the middle of the pixel row. With radius 4, row 0 has dy 3.5 and an inset
        // of 2.06, rounded to 2; row 3 has dy 0.5 and an inset of 0.
        float dy = radius - (static_cast<float>(i) + 0.5f);
        float inset = radius - std::sqrt(std::max(0.f, radius * radius - dy * dy));
        inset = std::round(inset);
        float w = b.w - 2 * inset;
        r.fillRect(b.x + inset, b.y + static_cast<float>(i), w, 1, c);
        r.fillRect(b.x + inset, b.y + b.h - static_cast<float>(i) - 1, w, 1, c);
    }
}

void fillPanel(Renderer& r, Box b, float radius, Color fill, Color rim, float rimPx) {
    fillRounded(r, b, radius, rim);
    // Taking the rim's width off the radius gives both corners the same centre, which keeps the
    // rim even. The rim colour lies under the whole fill and shows through a translucent one.
    fillRounded(r, b.inset(rimPx), std::max(0.f, radius - rimPx), fill);
}

namespace {
void quad(Renderer& r, const TextureInfo& t, float x, float y, Color c) {
    if (t.id < 0) return;
    float w = static_cast<float>(t.w), h = static_cast<float>(t.h);
    Vertex v[4] = {{{x, y}, {0, 0}}, {{x + w, y}, {1, 0}}, {{x + w, y + h}, {1, 1}}, {{x, y + h}, {0, 1}}};
    r.drawQuad(t.id, v, c);
}
}  // namespace

void drawLabel(Renderer& r, const std::string& text, Vec2 centre, float heightPx, Color c) {
    TextureInfo t = r.text(text, std::max(6, static_cast<int>(std::lround(heightPx))));
    quad(r, t, std::round(centre.x - static_cast<float>(t.w) / 2), std::round(centre.y - static_cast<float>(t.h) / 2),
         c);
}

void drawLabelLeft(Renderer& r, const std::string& text, Vec2 leftMiddle, float heightPx, Color c) {
    TextureInfo t = r.text(text, std::max(6, static_cast<int>(std::lround(heightPx))));
    quad(r, t, std::round(leftMiddle.x), std::round(leftMiddle.y - static_cast<float>(t.h) / 2), c);
}

Vec2 pointerPixels(const PointerEvent& e, const View& v) {
    return e.inWorld ? v.worldToScreen({e.x, e.y}, true) : Vec2{e.x, e.y};
}

bool TapArea::feed(const InputFrame& in, const View& v, Box b) {
    bool tapped = false;
    for (const PointerEvent& e : in.pointer) {
        Vec2 p = pointerPixels(e, v);
        if (e.action == PointerAction::down)
            pressed_ = b.contains(p);
        else if (e.action == PointerAction::up) {
            // Joined with the earlier result, so a second release in the same frame cannot undo a
            // completed tap.
            tapped = tapped || (pressed_ && b.contains(p));
            pressed_ = false;
        }
    }
    return tapped;
}

}  // namespace dy
