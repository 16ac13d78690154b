#include <algorithm>
#include <cmath>

#include "data_limits.h"
#include "letterbox.h"
#include "runtime.h"
#include "sprite.h"
#include "texture_size.h"

namespace dy {

namespace {

Color clamp01(Color c) {
    auto f = [](float v) { return std::clamp(v, 0.f, 1.f); };
    return {f(c.r), f(c.g), f(c.b), f(c.a)};
}

// The pixel size to rasterise a picture of w x h units at, never more than the renderer
// is allowed to hold each way: a sprite scaled far up gets a softer picture, not a huge one.
std::pair<int, int> rasterSize(double w, double h) {
    w = std::isfinite(w) ? std::max(1.0, std::abs(w)) : 1.0;
    h = std::isfinite(h) ? std::max(1.0, std::abs(h)) : 1.0;
    double k = std::min(1.0, static_cast<double>(limits::kTextureSide) / std::max(w, h));
    return {std::max(1, static_cast<int>(std::lround(w * k))), std::max(1, static_cast<int>(std::lround(h * k)))};
}

// Picture point (u, v), (0, 0) top-left, in the object's local units.
Vec2 local(Vec2 size, Vec2 pivot, float u, float v) { return {(u - pivot.x) * size.x, (pivot.y - v) * size.y}; }

}  // namespace

void Runtime::updateView() {
    if (Renderer* r = platform.renderer) view_.fit(r->width(), r->height());
    if (GameObject* cam = world.get(camera_)) {
        Vec3 p = cam->position();
        view_.camera = {p.x, p.y};
    }
}

void Runtime::collectDrawables() {
    drawList_.clear();
    world.forEachObject([&](GameObject& o) {
        bool checked = false;
        for (auto& c : o.components()) {
            if (c->destroyed()) continue;
            int order;
            std::string_view t = c->typeName();
            if (t == Sprite::kTypeName) order = static_cast<Sprite&>(*c).order;
            else if (t == UIImage::kTypeName) order = static_cast<UIImage&>(*c).order;
            else if (t == TextMesh::kTypeName) order = static_cast<TextMesh&>(*c).order;
            else if (t == ParticleSystem::kTypeName) {
                auto& ps = static_cast<ParticleSystem&>(*c);
                if (ps.particles().empty()) continue;
                order = ps.order;
            } else
                continue;
            if (!checked) {
                if (!o.activeInHierarchy()) return;
                checked = true;
            }
            float z = o.position().z;
            drawList_.push_back({order, z, o.creationOrder(), o.screenSpace(), c.get()});
        }
    });
    std::sort(drawList_.begin(), drawList_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.ui != b.ui) return b.ui;  // UI above the world
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // nearer (smaller z) on top
        return a.creation < b.creation;
    });
}

void Runtime::drawItem(const DrawItem& d) {
    Renderer& r = *platform.renderer;
    Component& c = *d.component;
    GameObject& o = c.gameObject();
    bool ui = d.ui;
    float ppu = view_.pxPerUnit();
    Affine w = o.worldTransform();
    auto quad = [&](TextureId tex, Vec2 size, Vec2 pivot, float u0, float u1, float v0, float v1, Color tint,
                    bool flip, float cropU0 = 0, float cropU1 = 1) {
        Vertex v[4];
        const float us[4] = {cropU0, cropU1, cropU1, cropU0}, vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            Vec2 wp = w.apply(local(size, pivot, us[i], vs[i]));
            v[i].pos = view_.worldToScreen(wp, ui);
            float tu = u0 + (u1 - u0) * us[i];
            v[i].uv = {flip ? 1 - tu : tu, v0 + (v1 - v0) * vs[i]};
        }
        r.drawQuad(tex, v, clamp01(tint));
    };
    auto ensure = [&](TextureInfo& tex, int& px, const std::string& image, Vec2 size, float detail) {
        PixelSize want = pictureSize(size, o.worldScale(), ppu * detail);
        if (tex.id < 0 || tex.provisional || px != want.h || !r.resident(tex.id)) {
            tex = r.loadImage(dataPath(image), want.w, want.h);
            px = want.h;
        }
    };
    // A picture wholly outside the window draws nothing, so it is not rasterised either
    // (far backgrounds, panels parked off screen) until it moves into view.
    auto outOfView = [&](Vec2 size, Vec2 pivot) {
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (auto [u, v] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}) {
            Vec2 p = view_.worldToScreen(w.apply(local(size, pivot, u, v)), ui);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        return x1 <= 0 || y1 <= 0 || x0 >= static_cast<float>(r.width()) || y0 >= static_cast<float>(r.height());
    };
    std::string_view t = c.typeName();
    if (t == Sprite::kTypeName) {
        auto& s = static_cast<Sprite&>(c);
        if (s.color.a <= 0 || s.image.empty() || outOfView(s.size, s.pivot)) return;  // no image: no picture
        ensure(s.texture, s.texturePx, s.image, s.size, s.detail);
        if (s.texture.id < 0) return;
        float off = s.textureOffset.x - std::floor(s.textureOffset.x);
        if (off == 0) {
            quad(s.texture.id, s.size, s.pivot, 0, 1, 0, 1, s.color, s.flipX);
        } else {
            // The picture wraps: its right part [off, 1] fills the left of the box, then [0, off].
            float split = 1 - off;
            quad(s.texture.id, s.size, s.pivot, off, 1, 0, 1, s.color, s.flipX, 0, split);
            quad(s.texture.id, s.size, s.pivot, -split, off, 0, 1, s.color, s.flipX, split, 1);
        }
    } else if (t == UIImage::kTypeName) {
        auto& im = static_cast<UIImage&>(c);
        if (im.color.a <= 0 || im.fillAmount <= 0 || im.image.empty() || outOfView(im.size, {0.5f, 0.5f})) return;
        ensure(im.texture, im.texturePx, im.image, im.size, 1);
        if (im.texture.id < 0) return;
        float f = std::clamp(im.fillAmount, 0.f, 1.f);
        quad(im.texture.id, im.size, {0.5f, 0.5f}, 0, 1, 0, 1, im.color, false, 0, f);
    } else if (t == TextMesh::kTypeName) {
        auto& tm = static_cast<TextMesh&>(c);
        if (tm.text.empty() || tm.color.a <= 0) return;
        int hpx = std::max(8, static_cast<int>(std::lround(tm.height * ppu)));
        // One texture per line, so that long texts can be laid out without a layout engine.
        size_t start = 0, line = 0;
        size_t lines = static_cast<size_t>(std::count(tm.text.begin(), tm.text.end(), '\n')) + 1;
        while (start <= tm.text.size()) {
            size_t end = tm.text.find('\n', start);
            if (end == std::string::npos) end = tm.text.size();
            std::string part = tm.text.substr(start, end - start);
            if (!part.empty()) {
                TextureInfo ti = r.text(part, hpx);
                if (ti.id >= 0 && ti.h > 0) {
                    float hgt = tm.height * 1.25f;
                    float wid = hgt * static_cast<float>(ti.w) / static_cast<float>(ti.h);
                    float y = (static_cast<float>(lines) / 2.f - static_cast<float>(line) - 0.5f) * hgt;
                    Vec2 pivot = tm.align == "left" ? Vec2{0, 0.5f + y / hgt} : Vec2{0.5f, 0.5f + y / hgt};
                    quad(ti.id, {wid, hgt}, pivot, 0, 1, 0, 1, tm.color, false);
                }
            }
            start = end + 1;
            ++line;
        }
    } else if (t == ParticleSystem::kTypeName) {
        auto& ps = static_cast<ParticleSystem&>(c);
        const ParticlePreset* pre = ps.presetData();
        if (!pre) return;
        int px = std::max(8, rasterSize(double(std::max(pre->size.x, pre->size.y)) * ppu, 1).first);
        if (ps.texture.id < 0 || ps.texture.provisional || ps.texturePx != px || !r.resident(ps.texture.id)) {
            ps.texture = r.loadImage(dataPath("sprites/particles/" + pre->shape + ".svg"), px, px);
            ps.texturePx = px;
        }
        if (ps.texture.id < 0) return;
        for (auto& p : ps.particles()) {
            float k = p.life > 0 ? p.age / p.life : 1;
            float size = p.size0 + (p.size1 - p.size0) * k;
            Color col = p.color;
            col.a *= k < 0.7f ? 1.f : (1 - k) / 0.3f;
            float rr = p.rot * kDegToRad, cs = std::cos(rr) * size / 2, sn = std::sin(rr) * size / 2;
            Vertex v[4];
            const Vec2 corners[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
            const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int i = 0; i < 4; ++i) {
                Vec2 wp{p.pos.x + corners[i].x * cs - corners[i].y * sn, p.pos.y + corners[i].x * sn + corners[i].y * cs};
                v[i].pos = view_.worldToScreen(wp, ui);
                v[i].uv = uvs[i];
            }
            r.drawQuad(ps.texture.id, v, clamp01(col));
        }
    }
}

void Runtime::render() {
    Renderer* r = platform.renderer;
    if (!r) return;
    updateView();
    Color bg{0, 0, 0, 1};
    if (GameObject* cam = world.get(camera_))
        if (auto* c = cam->get<Camera>()) bg = c->background;
    r->begin({0, 0, 0, 1});
    r->fillRect(view_.vpX, view_.vpY, view_.vpW, view_.vpH, bg);
    if (r->draws()) {
        collectDrawables();
        for (const DrawItem& d : drawList_) drawItem(d);
    }
    for (Overlay* o : overlays) o->draw(*r, view_);
    // What the scenes park off screen stays off screen, behind a frame drawn from the backdrop.
    if (!r->draws()) drawList_.clear();  // nothing was collected this frame
    Letterbox::draw(*r, view_, drawList_, bg, [this](const std::string& image) { return dataPath(image); });
    r->end();
}

}  // namespace dy
