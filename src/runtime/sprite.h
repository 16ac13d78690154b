#pragma once
#include <string>

#include "component.h"
#include "platform.h"

namespace dy {

class Sprite : public Component {
    DY_COMPONENT(Sprite)
public:
    std::string image;      // relative to data/
    Vec2 size{1, 1};        // world units at scale 1
    Vec2 pivot{0.5f, 0.5f}; // the point of the picture that sits on the object (0,0 top-left)
    Color color;
    int order = 0;
    bool flipX = false;
    Vec2 textureOffset;     // scrolls the picture inside its box (wraps)
    // The share of its on-screen pixels the picture is made at: below 1 only for flat or
    // soft pictures (a shade over the whole view) that look the same made small and drawn big.
    float detail = 1;
    TextureInfo texture;    // resolved by the renderer on first draw
    int texturePx = 0;      // height it was rasterised at

    void setAlpha(float a) { color = {1, 1, 1, a}; }  // the scenes' show/hide: always white
};

class TapButton : public Component {
    DY_COMPONENT(TapButton)
public:
    std::string target;  // object carrying the controller
    std::string step;
};

class BoxCollider : public Component {
    DY_COMPONENT(BoxCollider)
public:
    Vec3 size{1, 1, 1};
    Vec3 offset;
    bool isTrigger = false;
    bool is2D = false;  // 2D volumes meet only 2D volumes and report enter alone
};

class Camera : public Component {
    DY_COMPONENT(Camera)
public:
    float halfHeight = 2.7f;  // 5.4 world units tall
    Color background{0.56f, 0.83f, 1.f, 1.f};
};

class TextMesh : public Component {
    DY_COMPONENT(TextMesh)
public:
    std::string text;
    float height = 0.3f;  // world units per line
    Color color{0.2f, 0.13f, 0.07f, 1};
    int order = 0;
    std::string align = "center";  // left | center
};

// Screen-space UI.
class UIButton : public Component {
    DY_COMPONENT(UIButton)
public:
    bool interactable = true;
    std::string target;
    std::string step;
    Vec2 size{1, 1};
};

class UIImage : public Component {
    DY_COMPONENT(UIImage)
public:
    std::string image;
    Vec2 size{1, 1};
    Color color;
    int order = 0;
    float fillAmount = 1;  // horizontal fill from the left
    TextureInfo texture;
    int texturePx = 0;
};

}  // namespace dy
