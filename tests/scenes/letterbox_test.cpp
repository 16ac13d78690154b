// The bars around the picture on screens that are not 16:9: a frame made of the scene's own
// backdrop, painted over everything the world put there, so that what waits just off screen
// never peeks through.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/scene_list.h"
#include "support/harness.h"

namespace dy::test {
namespace {

struct Op {
    bool fill;
    float x0, y0, x1, y1;  // screen box
    Color color;
    std::string image;  // quads: the file the texture came from
};

// Keeps every fill and quad of one frame, with the image behind each texture.
class RecordingRenderer : public Renderer {
public:
    RecordingRenderer(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    TextureInfo loadImage(const std::string& path, int w, int h) override {
        std::string file = path.substr(path.rfind('/') + 1);
        images_.push_back(file);
        return {static_cast<TextureId>(images_.size() - 1), w, h};
    }
    TextureInfo text(const std::string& t, int h) override {
        images_.push_back("text:" + t);
        return {static_cast<TextureId>(images_.size() - 1), static_cast<int>(t.size()) * h / 2, h};
    }
    void begin(Color) override { ops.clear(); }
    void drawQuad(TextureId tex, const Vertex v[4], Color tint) override {
        Op op{false, 1e9f, 1e9f, -1e9f, -1e9f, tint, images_.at(static_cast<size_t>(tex))};
        for (int i = 0; i < 4; ++i) {
            op.x0 = std::min(op.x0, v[i].pos.x), op.x1 = std::max(op.x1, v[i].pos.x);
            op.y0 = std::min(op.y0, v[i].pos.y), op.y1 = std::max(op.y1, v[i].pos.y);
        }
        ops.push_back(op);
    }
    void fillRect(float x, float y, float w, float h, Color c) override {
        ops.push_back({true, x, y, x + w, y + h, c, ""});
    }
    void end() override {}
    bool screenshot(const std::string&) override { return false; }

    std::vector<Op> ops;

private:
    int w_, h_;
    std::vector<std::string> images_;
};

struct Bar {
    float x0, y0, x1, y1;
    bool overlaps(const Op& o) const { return o.x0 < x1 - 0.5f && o.x1 > x0 + 0.5f && o.y0 < y1 - 0.5f && o.y1 > y0 + 0.5f; }
    bool coveredBy(const Op& o) const { return o.x0 <= x0 + 0.01f && o.x1 >= x1 - 0.01f && o.y0 <= y0 + 0.01f && o.y1 >= y1 - 0.01f; }
};

struct Framed {
    const char* name;
    int scene;
    double at;  // game seconds into the scene
    int w, h;
    std::string hidden;  // a picture the world draws into a bar at that moment
    std::set<std::string> backdrop;  // the only pictures the bars may show
    friend void PrintTo(const Framed& f, std::ostream* os) { *os << f.name; }
};

class Bars : public ::testing::TestWithParam<Framed> {};

TEST_P(Bars, BarsShowTheBackdropAndNothingElse) {
    const Framed& f = GetParam();
    Harness h;
    h.load(f.scene);
    h.run(f.at);
    RecordingRenderer rec(f.w, f.h);
    h.rt().platform.renderer = &rec;
    h.rt().render();
    const View& v = h.rt().view();
    std::vector<Bar> bars;
    if (v.vpX > 0.5f)
        bars = {{0, 0, v.vpX, float(f.h)}, {v.vpX + v.vpW, 0, float(f.w), float(f.h)}};
    else
        bars = {{0, 0, float(f.w), v.vpY}, {0, v.vpY + v.vpH, float(f.w), float(f.h)}};

    const Bar picture{v.vpX, v.vpY, v.vpX + v.vpW, v.vpY + v.vpH};
    bool hiddenDrawn = false;
    for (const Bar& bar : bars) {
        SCOPED_TRACE(testing::Message() << "bar x " << bar.x0 << ".." << bar.x1 << ", y " << bar.y0 << ".." << bar.y1);
        // The last opaque fill over the whole bar is the frame's ground: nothing before it shows.
        auto cover = std::find_if(rec.ops.rbegin(), rec.ops.rend(),
                                  [&](const Op& o) { return o.fill && o.color.a >= 1 && bar.coveredBy(o); });
        ASSERT_NE(cover, rec.ops.rend()) << "nothing hides the world in this bar";
        size_t from = static_cast<size_t>(rec.ops.rend() - cover);
        EXPECT_GT(cover->color.r + cover->color.g + cover->color.b, 1.5f) << "the frame is dark, not a pale sky";
        for (size_t i = 0; i < from; ++i)
            hiddenDrawn = hiddenDrawn || (!rec.ops[i].fill && rec.ops[i].image == f.hidden && bar.overlaps(rec.ops[i]));
        int mirrored = 0;
        for (size_t i = from; i < rec.ops.size(); ++i) {
            const Op& o = rec.ops[i];
            if (o.fill || !bar.overlaps(o)) continue;
            EXPECT_TRUE(f.backdrop.count(o.image)) << o.image << " shows in the bar";
            EXPECT_FALSE(picture.overlaps(o)) << o.image << " is drawn over the picture";
            ++mirrored;
        }
        EXPECT_GT(mirrored, 0) << "the bar is a flat colour, not the backdrop";
    }
    // Otherwise the case would prove nothing about hiding.
    EXPECT_TRUE(hiddenDrawn) << f.hidden << " never reached a bar under the frame";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Bars,
    ::testing::Values(
        // The farmer waits just right of the picture for his walk-in.
        Framed{"menu_wide", kMainMenu, 0.2, 1560, 720, "farmer.svg", {"menu_bg.svg"}},
        Framed{"menu_wider", kMainMenu, 0.2, 2400, 1080, "farmer.svg", {"menu_bg.svg"}},
        // The second duck waits just below the picture until its turn.
        Framed{"scene1_tall", kScene1, 3.0, 1024, 768, "duck_body.svg", {"bg_left.svg", "bg_mid.svg", "bg_right.svg"}},
        // The first duck walks in through the left bar.
        Framed{"scene1_wide", kScene1, 2.2, 1560, 720, "duck_body.svg", {"bg_left.svg", "bg_mid.svg", "bg_right.svg"}},
        // The next button waits below the view, inside the bottom bar of a 4:3 screen.
        Framed{"scene2_tall", kScene2, 0.5, 1024, 768, "next_button.svg", {"bg.svg"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dy::test
