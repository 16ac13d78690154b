#include <algorithm>

#include "runtime.h"
#include "sprite.h"
#include "texture_size.h"

namespace dy {

namespace {
// Pictures this close to the window (in window widths) may slide in soon after the start.
constexpr float kNearMargin = 0.25f;
}  // namespace

std::vector<ImageRequest> Runtime::picturesOnScreenAtStart(int number) const {
    std::vector<ImageRequest> out;
    Renderer* r = platform.renderer;
    auto e = scenes_.byNumber(number);
    if (!r || !e || e->file.empty()) return out;
    // The scene is built aside, exactly as its load will build it, to learn where its
    // pictures stand and how big they are; nothing of it runs.
    Runtime aside(Platform{nullptr, nullptr, nullptr, platform.services}, dataDir_, registry_, scenes_);
    aside.loadScene(number);
    aside.loadNow();
    View v;
    float W = static_cast<float>(r->width()), H = static_cast<float>(r->height());
    v.fit(r->width(), r->height());
    if (GameObject* cam = aside.world.get(aside.camera_)) v.camera = {cam->position().x, cam->position().y};
    float ppu = v.pxPerUnit(), mx = W * kNearMargin, my = H * kNearMargin;
    std::vector<ImageRequest> later;
    auto add = [&](GameObject& o, const std::string& image, Vec2 size, Vec2 pivot, float detail, bool shown) {
        if (image.empty()) return;
        Affine w = o.worldTransform();
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (auto [u, t] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}) {
            Vec2 p = v.worldToScreen(w.apply({(u - pivot.x) * size.x, (pivot.y - t) * size.y}), o.screenSpace());
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        if (x1 <= -mx || y1 <= -my || x0 >= W + mx || y0 >= H + my) return;
        PixelSize px = pictureSize(size, o.worldScale(), ppu * detail);
        (shown ? out : later).push_back({dataPath(image), px.w, px.h, !shown});
    };
    // Hidden and inactive pictures count too, as a scene shows most of them later; they come
    // after what the first frame draws, marked so that a renderer short of memory leaves them.
    aside.world.forEachObject([&](GameObject& o) {
        bool active = o.activeInHierarchy();
        if (auto* s = o.get<Sprite>()) add(o, s->image, s->size, s->pivot, s->detail, active && s->color.a > 0);
        if (auto* im = o.get<UIImage>()) add(o, im->image, im->size, {0.5f, 0.5f}, 1, active && im->color.a > 0 && im->fillAmount > 0);
    });
    out.insert(out.end(), later.begin(), later.end());
    return out;
}

void Runtime::prepareScene(int number) {
    Renderer* r = platform.renderer;
    if (!r || !r->draws()) return;
    // A scene still on its way is prepared when it arrives.
    preparing_.reset();
    if (!sceneDataArrived(scenes_.byNumber(number))) {
        preparing_ = number;
        return;
    }
    r->prefetch(picturesOnScreenAtStart(number));
}

void Runtime::holdScenePictures(int number) {
    Renderer* r = platform.renderer;
    if (!r || !r->draws() || !sceneDataArrived(scenes_.byNumber(number))) return;
    r->hold(picturesOnScreenAtStart(number));
}

}  // namespace dy
