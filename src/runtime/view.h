#pragma once
#include <algorithm>

#include "math.h"

namespace dy {

// Maps the 9.6 x 5.4 world view around the camera onto the letterboxed viewport.
struct View {
    static constexpr float kWidth = 9.6f, kHeight = 5.4f;
    float vpX = 0, vpY = 0, vpW = 960, vpH = 540;  // pixels
    Vec2 camera;
    float pxPerUnit() const { return vpH / kHeight; }

    void fit(int w, int h) {
        float s = std::min(w / kWidth, h / kHeight);
        vpW = kWidth * s;
        vpH = kHeight * s;
        vpX = (w - vpW) / 2;
        vpY = (h - vpH) / 2;
    }
    Vec2 worldToScreen(Vec2 p, bool ui = false) const {
        Vec2 c = ui ? Vec2{} : camera;
        return {vpX + (p.x - c.x + kWidth / 2) * pxPerUnit(), vpY + (kHeight / 2 - (p.y - c.y)) * pxPerUnit()};
    }
    // Whether a screen point lies on the picture rather than on a letterbox bar.
    bool inView(Vec2 s) const { return s.x >= vpX && s.x <= vpX + vpW && s.y >= vpY && s.y <= vpY + vpH; }
    Vec2 clampToView(Vec2 s) const { return {std::clamp(s.x, vpX, vpX + vpW), std::clamp(s.y, vpY, vpY + vpH)}; }
    Vec2 screenToWorld(Vec2 s, bool ui = false) const {
        Vec2 c = ui ? Vec2{} : camera;
        return {(s.x - vpX) / pxPerUnit() - kWidth / 2 + c.x, kHeight / 2 - (s.y - vpY) / pxPerUnit() + c.y};
    }
};

}  // namespace dy
