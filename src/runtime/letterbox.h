#pragma once
#include <functional>
#include <string>
#include <vector>

#include "draw_item.h"
#include "platform.h"
#include "view.h"

namespace dy {

// The bars beside or above the 16:9 picture on other screen shapes. They are painted over
// whatever the world drew there, so what the scenes park just off screen never shows, and
// they are filled with a blurred mirror of the scene's backdrop (the sprites as big as the
// whole view: sky, ground, walls, a night's shade), a little darker than the picture, so the
// frame looks like part of the picture rather than a hole and follows its light: soft sky
// and grass by day, dark around a night. Smaller sprites are never mirrored: no duck, button
// or tool reaches the bars.
class Letterbox {
public:
    using PathOf = std::function<std::string(const std::string&)>;

    // `items` is the frame's draw list in draw order; `background` the camera's colour.
    static void draw(Renderer& r, const View& view, const std::vector<DrawItem>& items, Color background,
                     const PathOf& pathOf);

    // How sharp the mirrored backdrop is: it is rasterised at this many pixels per world unit
    // and stretched, which blurs it whatever the screen's resolution.
    static constexpr float kBlurPxPerUnit = 3.f;
    // How far the bars are darkened from the picture's edge, so the eye reads them as a frame
    // and stays on the picture. Darkening rather than washing towards white keeps the scene's
    // light: a pale veil turns a night into a grey frame.
    static constexpr float kShade = 0.25f;

    // The colour a bar shows where the picture's edge is `edge`: the same hue, darker.
    static Color tone(Color edge);
};

}  // namespace dy
