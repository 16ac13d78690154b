// The colour of the bars beside the picture: the picture's own edge, a little darker, so a
// day gets soft bars of its sky and grass and a night dark ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "runtime/game_object.h"
#include "runtime/letterbox.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"
#include "runtime/sprite.h"
#include "support/no_scenes.h"

namespace dy {
namespace {

float luma(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

Color over(Color dst, Color src) {
    return {src.r * src.a + dst.r * (1 - src.a), src.g * src.a + dst.g * (1 - src.a),
            src.b * src.a + dst.b * (1 - src.a), 1};
}

struct ToneCase {
    const char* name;
    Color edge;
};

class Tone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(Tone, KeepsTheHueAndOnlyDarkens) {
    Color in = GetParam().edge;
    Color out = Letterbox::tone(in);
    EXPECT_EQ(out.a, 1.f) << "a bar hides what lies under it";
    const float ch[3] = {std::clamp(in.r, 0.f, 1.f), std::clamp(in.g, 0.f, 1.f), std::clamp(in.b, 0.f, 1.f)};
    const float got[3] = {out.r, out.g, out.b};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(got[i], 0.f);
        EXPECT_LE(got[i], ch[i] + 1e-6f) << "channel " << i << " is brighter than the picture";
        EXPECT_NEAR(got[i], ch[i] * (1 - Letterbox::kShade), 1e-5f) << "channel " << i;
    }
    // Still clearly the picture's colour, not a black frame.
    if (luma(in) > 0.5f) {
        EXPECT_GT(luma(out), 0.4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Tone,
    ::testing::Values(ToneCase{"day_sky", {0.56f, 0.83f, 1.f, 1}}, ToneCase{"grass", {0.49f, 0.79f, 0.34f, 1}},
                      ToneCase{"night", {0.04f, 0.08f, 0.22f, 1}}, ToneCase{"white", {1, 1, 1, 1}},
                      // The night fade steps a colour just below 0; a tint may be built above 1.
                      ToneCase{"below_zero", {-0.005f, -0.005f, -0.005f, 1}},
                      ToneCase{"above_one", {1.4f, 0.5f, 2.f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every picture is one flat colour; what lands on a point of the screen is worked out the
// way the screen would blend it.
class FlatPictures : public Renderer {
public:
    FlatPictures(int w, int h, std::map<std::string, Color> pictures) : w_(w), h_(h), pictures_(std::move(pictures)) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    TextureInfo loadImage(const std::string& path, int w, int h) override {
        loaded_.push_back(pictures_.at(path));
        return {static_cast<TextureId>(loaded_.size() - 1), w, h};
    }
    TextureInfo text(const std::string&, int) override { return {-1, 0, 0}; }
    void begin(Color) override {}
    void drawQuad(TextureId tex, const Vertex v[4], Color tint) override {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < 4; ++i) {
            x0 = std::min(x0, v[i].pos.x), x1 = std::max(x1, v[i].pos.x);
            y0 = std::min(y0, v[i].pos.y), y1 = std::max(y1, v[i].pos.y);
        }
        Color p = loaded_.at(static_cast<size_t>(tex));
        paint(x0, y0, x1, y1, {p.r * tint.r, p.g * tint.g, p.b * tint.b, tint.a});
    }
    void fillRect(float x, float y, float w, float h, Color c) override { paint(x, y, x + w, y + h, c); }
    void end() override {}
    bool screenshot(const std::string&) override { return false; }

    Vec2 at;  // the point watched
    Color seen{0, 0, 0, 1};

private:
    void paint(float x0, float y0, float x1, float y1, Color c) {
        if (at.x >= x0 && at.x <= x1 && at.y >= y0 && at.y <= y1) seen = over(seen, c);
    }
    int w_, h_;
    std::map<std::string, Color> pictures_;
    std::vector<Color> loaded_;
};

struct Layer {
    const char* image;
    Color picture;  // the picture's one colour
    Color tint;     // the sprite's colour
};

struct Lit {
    const char* name;
    Color background;
    std::vector<Layer> backdrop;  // bottom first, each as big as the view
    float minLuma, maxLuma;       // how bright the frame must come out
    friend void PrintTo(const Lit& l, std::ostream* os) { *os << l.name; }
};

class BarsFollowTheLight : public ::testing::TestWithParam<Lit> {
protected:
    BarsFollowTheLight() : rt(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1) {}
    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    Runtime rt;
};

TEST_P(BarsFollowTheLight, ABarIsThePicturesEdgeDarkened) {
    const Lit& lit = GetParam();
    std::map<std::string, Color> pictures;
    std::vector<DrawItem> items;
    Color edge = lit.background;  // what the picture shows at its edge, worked out by hand
    uint64_t n = 0;
    for (const Layer& l : lit.backdrop) {
        GameObject* o = rt.world.create(l.image);
        auto* s = o->add<Sprite>();
        s->image = l.image;
        s->size = {View::kWidth, View::kHeight};
        s->color = l.tint;
        pictures[l.image] = l.picture;
        items.push_back({s->order, 0, n++, false, s});
        edge = over(edge, {l.picture.r * l.tint.r, l.picture.g * l.tint.g, l.picture.b * l.tint.b, l.tint.a});
    }
    const Color want = Letterbox::tone(edge);
    struct Screen {
        int w, h;
    };
    for (Screen sc : {Screen{1024, 768}, Screen{1560, 720}}) {
        View v;
        v.fit(sc.w, sc.h);
        // The middle of each bar.
        std::vector<Vec2> points;
        if (v.vpX > 0.5f) points = {{v.vpX / 2, sc.h / 2.f}, {sc.w - v.vpX / 2, sc.h / 2.f}};
        else points = {{sc.w / 2.f, v.vpY / 2}, {sc.w / 2.f, sc.h - v.vpY / 2}};
        for (Vec2 p : points) {
            SCOPED_TRACE(testing::Message() << sc.w << "x" << sc.h << " at " << p.x << "," << p.y);
            FlatPictures r(sc.w, sc.h, pictures);
            r.at = p;
            Letterbox::draw(r, v, items, lit.background, [](const std::string& s) { return s; });
            EXPECT_NEAR(r.seen.r, want.r, 2e-3f);
            EXPECT_NEAR(r.seen.g, want.g, 2e-3f);
            EXPECT_NEAR(r.seen.b, want.b, 2e-3f);
            EXPECT_LE(luma(r.seen), lit.maxLuma) << "a dark scene framed in grey";
            EXPECT_GE(luma(r.seen), lit.minLuma) << "a bright scene framed in gloom";
            EXPECT_LT(luma(r.seen), luma(edge)) << "the frame outshines the picture";
        }
    }
}

const Color kSky{0.56f, 0.83f, 1.f, 1}, kNavy{0.04f, 0.08f, 0.22f, 1};

INSTANTIATE_TEST_SUITE_P(
    Scenes, BarsFollowTheLight,
    ::testing::Values(
        Lit{"day", kSky, {{"sky.svg", kSky, {1, 1, 1, 1}}}, 0.45f, 1},
        // A night as Scene 3 makes it: the sky's colour taken down to black, a navy shade over it.
        Lit{"night", kSky, {{"sky.svg", kSky, {0, 0, 0, 1}}, {"night_shade.svg", kNavy, {1, 1, 1, 0.55f}}}, 0, 0.12f},
        // The picture half drawn over the camera's colour: both show in the frame, each once.
        Lit{"half_faded", {0.05f, 0.05f, 0.1f, 1}, {{"sky.svg", kSky, {1, 1, 1, 0.5f}}}, 0.15f, 0.45f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dy
