#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runtime.h"
#include "scene_data.h"
#include "sprite.h"
#include "texture_size.h"

namespace dy {

namespace {

// Pictures this close to the window (in window widths) may slide in soon after the start.
constexpr float kNearMargin = 0.25f;

// Where an object of the document stands, as its load will place it.
struct Placement {
    Affine world;
    Vec2 scale{1, 1};  // as GameObject::worldScale: the product of the local scales
    bool active = true;  // in the hierarchy
    bool screen = false;
};

struct Picture {
    Placement at;
    std::string image;
    Vec2 size, pivot;
    float detail;
    bool shown;
};

// Reads the coming scene's pictures and camera from its document, the way the loader reads
// them, without making a single object or component: nothing of the scene runs, not even
// the construction of its game components. The two picture types are read by their own
// configure into a plain value, so defaults and checks stay the loader's.
class PictureReader {
public:
    PictureReader(const ComponentRegistry& reg, const std::string& dataDir, const std::string& file)
        : reg_(reg), ctx_{file, dataDir, nullptr, {}, {}, 0} {}

    void read(const json& doc) {
        const json& objs = doc.at("objects");
        for (size_t i = 0; i < objs.size(); ++i) object(objs[i], "objects[" + std::to_string(i) + "]", nullptr);
    }
    std::vector<Picture> pictures;  // in the order the load creates their objects
    std::optional<Vec2> camera;     // the first camera on an active object, as the load finds it

private:
    void object(const json& j, const std::string& path, const Placement* parent) {
        Fields f(j, path, ctx_);
        Vec3 position = f.vec3("position", {}), euler{}, scale{1, 1, 1};
        // Rotation and scale take a number or a vector, read as SceneLoader::buildExpanded does.
        if (const json* r = f.raw("rotation")) {
            json wrapped = json::object({{"rotation", *r}});
            Fields tmp(wrapped, path, ctx_);
            euler = r->is_number() ? Vec3{0, 0, tmp.number("rotation", 0)} : tmp.vec3("rotation", {});
        }
        if (const json* s = f.raw("scale")) {
            json wrapped = json::object({{"scale", *s}});
            Fields tmp(wrapped, path, ctx_);
            if (s->is_number()) {
                float k = tmp.number("scale", 1);
                scale = {k, k, 1};
            } else {
                scale = tmp.vec3("scale", {1, 1, 1});
            }
        }
        Placement at;
        Affine local = Affine::trs(position, euler.z, scale);
        at.world = parent ? parent->world * local : local;
        at.scale = {scale.x, scale.y};
        if (parent) at.scale = {parent->scale.x * scale.x, parent->scale.y * scale.y};
        at.active = f.flag("active", true) && (!parent || parent->active);
        at.screen = f.text("space", "world") == "screen" || (parent && parent->screen);

        bool sprite = false, image = false, cam = false;
        if (const json* comps = f.raw("components"); comps && comps->is_array()) {
            for (size_t i = 0; i < comps->size(); ++i) {
                Fields cf((*comps)[i], path + ".components[" + std::to_string(i) + "]", ctx_);
                std::string type = cf.text("type");
                if (type == Sprite::kTypeName && !sprite) {
                    Sprite s;
                    if (!configure(type, s, cf)) continue;
                    sprite = true;
                    pictures.push_back({at, s.image, s.size, s.pivot, s.detail, at.active && s.color.a > 0});
                } else if (type == UIImage::kTypeName && !image) {
                    UIImage im;
                    if (!configure(type, im, cf)) continue;
                    image = true;
                    pictures.push_back({at, im.image, im.size, {0.5f, 0.5f}, 1,
                                        at.active && im.color.a > 0 && im.fillAmount > 0});
                } else if (type == Camera::kTypeName) {
                    cam = true;
                }
            }
        }
        if (cam && at.active && !camera) camera = Vec2{at.world.tx, at.world.ty};
        if (const json* ch = f.raw("children"); ch && ch->is_array())
            for (size_t i = 0; i < ch->size(); ++i)
                object((*ch)[i], path + ".children[" + std::to_string(i) + "]", &at);
    }
    bool configure(const std::string& type, Component& c, Fields& f) {
        const ComponentRegistry::Entry* e = reg_.find(type);
        if (!e) return false;
        e->configure(c, f);
        return true;
    }

    const ComponentRegistry& reg_;
    LoadContext ctx_;
};

}  // namespace

std::vector<ImageRequest> Runtime::picturesOnScreenAtStart(int number) {
    std::vector<ImageRequest> out;
    Renderer* r = platform.renderer;
    auto e = scenes_.byNumber(number);
    if (!r || !e || e->file.empty()) return out;
    PictureReader reader(registry_, dataDir_, e->file);
    try {
        // The loader only reads the files here: the world it is handed is left as it is.
        reader.read(SceneLoader(world, registry_, dataDir_).expandedDocument(e->file));
    } catch (const std::exception&) {
        // A scene whose data is at fault is not what shows: its load goes to the fallback.
        auto f = scenes_.byNumber(scenes_.fallbackScene());
        if (number == scenes_.fallbackScene() || !f || f->file.empty()) return out;
        return picturesOnScreenAtStart(f->number);
    }
    View v;
    float W = static_cast<float>(r->width()), H = static_cast<float>(r->height());
    v.fit(r->width(), r->height());
    if (reader.camera) v.camera = *reader.camera;
    float ppu = v.pxPerUnit(), mx = W * kNearMargin, my = H * kNearMargin;
    // Hidden and inactive pictures count too, as a scene shows most of them later; they come
    // after what the first frame draws, marked so that a renderer short of memory leaves them.
    std::vector<ImageRequest> later;
    for (const Picture& p : reader.pictures) {
        if (p.image.empty()) continue;
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (auto [u, t] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}) {
            Vec2 q = v.worldToScreen(p.at.world.apply({(u - p.pivot.x) * p.size.x, (p.pivot.y - t) * p.size.y}), p.at.screen);
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        if (x1 <= -mx || y1 <= -my || x0 >= W + mx || y0 >= H + my) continue;
        PixelSize px = pictureSize(p.size, p.at.scale, ppu * p.detail);
        (p.shown ? out : later).push_back({dataPath(p.image), px.w, px.h, !p.shown});
    }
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
    if (!presetsRead_ && !readPresetsAt_) readPresetsAt_ = frameIndex_ + kPresetsAfterFrames;
    r->prefetch(picturesOnScreenAtStart(number));
}

void Runtime::holdScenePictures(int number) {
    Renderer* r = platform.renderer;
    if (!r || !r->draws() || !sceneDataArrived(scenes_.byNumber(number))) return;
    r->hold(picturesOnScreenAtStart(number));
}

}  // namespace dy
