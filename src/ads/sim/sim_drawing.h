#pragma once
#include <string>

#include "runtime/platform.h"
#include "runtime/view.h"

namespace dy {

// Drawing helpers for the simulated network's screens: boxes in screen pixels, rounded by
// layered strips, and centred labels.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 centre() const { return {x + w / 2, y + h / 2}; }
    Box inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

constexpr Color rgb(unsigned hex, float a = 1) {
    return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, a};
}

// Pixels per density-independent unit of a banner. The game's art is drawn at 100 px per
// world unit, so its 5.4-unit view is 540 such units tall and a medium rectangle fills the
// loading screen's ad slot as it was drawn.
inline float dpPx(const View& v) { return v.vpH / 540.f; }
// The unit the full-screen ads and dialogs are laid out in: a phone held landscape, 411
// units tall.
inline float screenUnit(const View& v) { return v.vpH / 411.f; }
inline Box viewport(const View& v) { return {v.vpX, v.vpY, v.vpW, v.vpH}; }

void fillRounded(Renderer& r, Box b, float radius, Color c);
// A rounded box with a darker rim, the look of the game's own buttons.
void fillPanel(Renderer& r, Box b, float radius, Color fill, Color rim, float rimPx);
void drawLabel(Renderer& r, const std::string& text, Vec2 centre, float heightPx, Color c);
void drawLabelLeft(Renderer& r, const std::string& text, Vec2 leftMiddle, float heightPx, Color c);

// A pointer event in screen pixels (scripted input and the bots speak in world units).
Vec2 pointerPixels(const PointerEvent& e, const View& v);

// A button that is tapped by a press and a release on it.
class TapArea {
public:
    // True when this frame's input completes a tap on `b`.
    bool feed(const InputFrame& in, const View& v, Box b);

private:
    bool pressed_ = false;
};

}  // namespace dy
