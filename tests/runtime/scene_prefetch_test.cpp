// While the loading screen runs, the renderer is told which pictures the coming scene
// shows when it starts, at the sizes its first frame then asks for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "game/game_manager.h"
#include "game/scene_list.h"
#include "runtime/scene_data.h"
#include "runtime/texture_size.h"
#include "support/harness.h"

namespace dy {
namespace {

using Key = std::tuple<std::string, int, int>;

// Draws nothing, but says it does, and notes what it is asked for.
class NotingRenderer : public NullRenderer {
public:
    NotingRenderer() { drawing = true; }
    int width() const override { return w; }
    int height() const override { return h; }
    TextureInfo loadImage(const std::string& path, int pw, int ph) override {
        loaded.insert({path, pw, ph});
        return {1, pw, ph};
    }
    void prefetch(const std::vector<ImageRequest>& images) override {
        ++prefetches;
        asked.clear();
        for (const ImageRequest& r : images) asked.insert({r.path, r.w, r.h});
    }
    int w = 1280, h = 720;
    std::set<Key> loaded, asked;
    int prefetches = 0;
};

// The real game, built fresh, drawing on a renderer that notes what it is asked for.
struct NotedGame {
    explicit NotedGame(int w = 1280, int h = 720) : renderer(sized(w, h)) {}
    static NotingRenderer sized(int w, int h) {
        NotingRenderer r;
        r.w = w, r.h = h;
        return r;
    }
    NotingRenderer renderer;
    NullAudio audio;
    NullServices services;
    Options options;
    GameApp app{options, Platform{&renderer, &audio, nullptr, &services}};
};

struct PrefetchCase {
    int scene;
    int w, h;
};
void PrintTo(const PrefetchCase& c, std::ostream* os) { *os << "scene " << c.scene << " at " << c.w << "x" << c.h; }

class ComingScene : public ::testing::TestWithParam<PrefetchCase> {};

TEST_P(ComingScene, EveryPictureOfItsFirstFrameWasAskedForAhead) {
    const PrefetchCase& c = GetParam();
    NotedGame game(c.w, c.h);
    NotingRenderer& renderer = game.renderer;
    GameApp& app = game.app;
    GameManager::Instance(app.runtime()).sceneNumber = c.scene;
    app.runtime().loadScene(kLoadingScreen);
    app.runtime().loadNow();
    for (int i = 0; i < 400 && app.runtime().sceneNumber() != c.scene; ++i) {
        renderer.loaded.clear();
        app.runtime().frame(1.0 / 60, {});
        app.runtime().render();
    }
    ASSERT_EQ(app.runtime().sceneNumber(), c.scene);
    // What the new scene's first half second draws: the frames a change of scene is felt in.
    for (int i = 0; i < 30; ++i) {
        app.runtime().frame(1.0 / 60, {});
        app.runtime().render();
    }
    EXPECT_EQ(renderer.prefetches, 1);
    ASSERT_FALSE(renderer.asked.empty());
    ASSERT_FALSE(renderer.loaded.empty());
    for (const Key& k : renderer.loaded) {
        if (std::get<0>(k).find("/particles/") != std::string::npos) continue;  // bursts come later
        // The letterbox's blurred mirror of the backdrop is a few hundred pixels: no cost to speak of.
        if (std::get<1>(k) * std::get<2>(k) < 64 * 64) continue;
        EXPECT_TRUE(renderer.asked.count(k)) << std::get<0>(k) << " at " << std::get<1>(k) << "x" << std::get<2>(k);
    }
}

std::vector<PrefetchCase> everySceneAtTwoSizes() {
    std::vector<PrefetchCase> out;
    for (int scene : {kMainMenu, kScene1, kScene2, kScene3, kScene4, kMiniGame, kScene5, kScene6, kScene7, kScene8, kScene9})
        for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}}) out.push_back({scene, w, h});
    out.push_back({kMainMenu, 1600, 1200});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ComingScene, ::testing::ValuesIn(everySceneAtTwoSizes()),
                         [](const auto& info) {
                             return "scene" + std::to_string(info.param.scene) + "_" + std::to_string(info.param.w) +
                                    "x" + std::to_string(info.param.h);
                         });

// Scene 1 parks its far backgrounds beyond the right edge until the camera travels there:
// they are neither drawn nor rasterised while out of view.
TEST(PicturesOutOfView, AreNotRasterisedUntilTheyCouldShow) {
    NotedGame game;
    NotingRenderer& renderer = game.renderer;
    GameApp& app = game.app;
    app.runtime().loadScene(kScene1);
    app.runtime().loadNow();
    app.runtime().frame(1.0 / 60, {});
    app.runtime().render();
    std::set<std::string> drawnFirst;
    for (const Key& k : renderer.loaded) drawnFirst.insert(std::get<0>(k));
    std::set<std::string> all;
    app.runtime().world.forEachObject([&](GameObject& ob) {
        if (auto* s = ob.get<Sprite>()) all.insert(app.runtime().dataPath(s->image));
    });
    EXPECT_LT(drawnFirst.size(), all.size()) << "every picture of the scene was rasterised at once";
}

// A renderer short of memory prepares the coming scene from the front of the list: Scene 3's
// night layers, hidden until dusk, come after what its first frame shows, and its flat
// night shade is asked for at a sixteenth of its on-screen height.
TEST(PrefetchOrder, WhatShowsAtTheStartComesFirstAndAFlatShadeIsSmall) {
    NotedGame game;
    std::vector<ImageRequest> list = game.app.runtime().picturesOnScreenAtStart(kScene3);
    auto at = [&](const std::string& file) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].path.size() >= file.size() && list[i].path.compare(list[i].path.size() - file.size(), file.size(), file) == 0) return i;
        ADD_FAILURE() << file << " was not asked for";
        return list.size();
    };
    for (const char* shown : {"/scene3/sky.svg", "/scene3/ground.svg", "/scene3/house.svg"})
        for (const char* hidden : {"/scene3/night_sky.svg", "/scene3/night_shade.svg"})
            EXPECT_LT(at(shown), at(hidden)) << shown << " should come before " << hidden;
    size_t shade = at("/scene3/night_shade.svg"), sky = at("/scene3/night_sky.svg");
    ASSERT_LT(shade, list.size());
    ASSERT_LT(sky, list.size());
    EXPECT_LE(list[shade].h * 12, list[sky].h) << "the shade is one colour: a few pixels draw it as well as many";
    EXPECT_TRUE(list[shade].later);
    EXPECT_TRUE(list[sky].later);
    EXPECT_FALSE(list[at("/scene3/ground.svg")].later);
    EXPECT_GE(list[shade].h, 1);
}


// --- read from the data, checked against a real load ------------------------------------

using Entry = std::tuple<std::string, int, int, bool>;  // path, pixels, later

// What a really loaded scene shows, worked out from its built objects as they stand when
// its first frame is drawn: each picture near the window, and whether it lies in it.
struct Placed {
    Key key;
    bool inWindow, nearWindow, shown, shownAsData;
};

std::vector<Placed> placedPictures(Runtime& rt, const std::set<std::string>& hiddenOnWake) {
    const View& v = rt.view();
    float W = static_cast<float>(rt.platform.renderer->width()), H = static_cast<float>(rt.platform.renderer->height());
    auto activeAsData = [&](const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent())
            if (!p->activeSelf() && !hiddenOnWake.count(p->name())) return false;
        return true;
    };
    std::vector<Placed> out;
    auto add = [&](GameObject& o, const std::string& image, Vec2 size, Vec2 pivot, float detail, bool visible) {
        Affine w = o.worldTransform();
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (auto [u, t] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}) {
            Vec2 p = v.worldToScreen(w.apply({(u - pivot.x) * size.x, (pivot.y - t) * size.y}), o.screenSpace());
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        auto within = [&](float mx, float my) { return x1 > -mx && y1 > -my && x0 < W + mx && y0 < H + my; };
        PixelSize px = pictureSize(size, o.worldScale(), v.pxPerUnit() * detail);
        out.push_back({{rt.dataPath(image), px.w, px.h}, within(0, 0), within(W / 4, H / 4),
                       visible && o.activeInHierarchy(), visible && activeAsData(o)});
    };
    rt.world.forEachObject([&](GameObject& o) {
        if (auto* s = o.get<Sprite>()) add(o, s->image, s->size, s->pivot, s->detail, s->color.a > 0);
        if (auto* im = o.get<UIImage>()) add(o, im->image, im->size, {0.5f, 0.5f}, 1, im->color.a > 0 && im->fillAmount > 0);
    });
    return out;
}

std::vector<Entry> entries(const std::vector<ImageRequest>& list) {
    std::vector<Entry> out;
    for (const ImageRequest& r : list) out.push_back({r.path, r.w, r.h, r.later});
    return out;
}

// The list the data should give: what shows near the window first, then what is hidden.
std::vector<Entry> expectedList(const std::vector<Placed>& placed) {
    std::vector<Entry> out, later;
    for (const Placed& p : placed)
        if (p.nearWindow) (p.shownAsData ? out : later).push_back({std::get<0>(p.key), std::get<1>(p.key), std::get<2>(p.key), !p.shownAsData});
    out.insert(out.end(), later.begin(), later.end());
    return out;
}

// What the first frame drew, as the renderer was asked, and what the built scene says it shows.
void expectFirstFrameMatches(const std::set<Key>& loaded, const std::vector<Placed>& placed) {
    auto counts = [](const Key& k) {
        // Bursts come later; the letterbox's blurred mirror of the backdrop is a few hundred pixels.
        return std::get<0>(k).find("/particles/") == std::string::npos && std::get<1>(k) * std::get<2>(k) >= 64 * 64;
    };
    std::set<Key> drawn, inWindow;
    for (const Key& k : loaded)
        if (counts(k)) drawn.insert(k);
    for (const Placed& p : placed)
        if (p.inWindow && p.shown && counts(p.key)) inWindow.insert(p.key);
    EXPECT_EQ(drawn, inWindow);
}

std::string describe(const std::vector<Entry>& list) {
    std::ostringstream os;
    for (const Entry& e : list)
        os << "\n  " << std::get<0>(e) << " " << std::get<1>(e) << "x" << std::get<2>(e) << (std::get<3>(e) ? " later" : "");
    return os.str();
}

// The data cannot know what a controller changes as it wakes: Scene 4's hides its pecking
// ducks until the walking ducks reach the plates, so the list has them as shown.
const std::map<int, std::set<std::string>> kHiddenOnWake = {{kScene4, {"dw1", "dw2", "dw3"}}};

struct ReadCase {
    int scene;
    int w, h;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << "scene " << c.scene << " at " << c.w << "x" << c.h; }

class SceneReadFromData : public ::testing::TestWithParam<ReadCase> {};

// Every real scene: the list read from its document is the one its real load gives, entry
// for entry and in order, and what its first frame draws is exactly the list's pictures in
// the window.
TEST_P(SceneReadFromData, GivesWhatItsFirstFrameDraws) {
    const ReadCase& c = GetParam();
    NotedGame game(c.w, c.h);
    Runtime& rt = game.app.runtime();
    std::vector<Entry> read = entries(rt.picturesOnScreenAtStart(c.scene));
    ASSERT_FALSE(read.empty());
    rt.loadScene(c.scene);
    rt.loadNow();
    ASSERT_EQ(rt.sceneNumber(), c.scene);
    game.renderer.loaded.clear();
    rt.render();  // a scene's first frame is drawn as its load ends, before anything of it starts
    auto hidden = kHiddenOnWake.count(c.scene) ? kHiddenOnWake.at(c.scene) : std::set<std::string>{};
    for (const std::string& name : hidden) EXPECT_FALSE(rt.world.findAny(name)->activeSelf()) << name << " no longer hides on waking";
    std::vector<Placed> placed = placedPictures(rt, hidden);
    std::vector<Entry> expected = expectedList(placed);
    EXPECT_EQ(read, expected) << "read:" << describe(read) << "\nloaded:" << describe(expected);
    expectFirstFrameMatches(game.renderer.loaded, placedPictures(rt, {}));
}

std::vector<ReadCase> everyRealScene() {
    std::vector<ReadCase> out;
    for (int scene = kBootScreen; scene <= kIntro; ++scene)
        for (auto [w, h] : {std::pair{1280, 720}, {1600, 1200}, {2340, 1080}}) out.push_back({scene, w, h});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneReadFromData, ::testing::ValuesIn(everyRealScene()), [](const auto& info) {
    return "scene" + std::to_string(info.param.scene) + "_" + std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});


// --- a small scene of our own ---------------------------------------------------------

namespace fs = std::filesystem;

// Notes being made and woken: reading a scene ahead must do neither.
class Tripwire : public Component {
    DY_COMPONENT(Tripwire)
public:
    Tripwire() { ++made; }
    void awake() override { ++woken; }
    static inline int made = 0, woken = 0;
};

constexpr const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";

// Each way the loader places a picture: templates merged, parents turned and scaled,
// rotation and scale as numbers and as vectors, inactive parents, alpha from the colour and
// from its own field, UI space and fill, a camera below a moved parent, near and far.
constexpr const char* kShapes = R"({"objects": [
  {"name": "rig", "position": [6, 0.5, 0], "children": [
    {"name": "cam", "position": [1, 0, -10], "components": [{"type": "Camera"}]}]},
  {"name": "backdrop", "position": [7, 0.5, 0], "components": [{"type": "Sprite", "image": "sprites/sq.svg", "size": [9.6, 5.4]}]},
  {"name": "big", "position": [7, 0, 0], "scale": 2, "rotation": 30, "children": [
    {"name": "grown", "position": [0.5, 0.2, 0], "scale": [1.5, 1, 1],
     "components": [{"type": "Sprite", "image": "sprites/a.svg", "size": [1, 1], "pivot": [0, 1]}]}]},
  {"name": "tall", "position": [8, -8, 0], "scale": 2.5, "children": [
    {"name": "raised", "position": [0, 3.6, 0], "components": [{"type": "Sprite", "image": "sprites/b.svg", "size": [1, 1]}]}]},
  {"name": "turned", "position": [7, -1, 0], "rotation": [0, 0, 90],
   "components": [{"type": "Sprite", "image": "sprites/b.svg", "size": [2, 0.5], "detail": 0.25}]},
  {"name": "off", "active": false, "children": [
    {"name": "under off", "position": [7, 0, 0], "components": [{"type": "Sprite", "image": "sprites/a.svg", "size": [0.8, 0.8]}]}]},
  {"name": "clear", "position": [7, 1, 0], "components": [{"type": "Sprite", "image": "sprites/b.svg", "size": [1, 1], "color": "#FFFFFF00"}]},
  {"name": "faded", "position": [6, 1, 0], "components": [{"type": "Sprite", "image": "sprites/a.svg", "size": [1.2, 1.2], "alpha": 0}]},
  {"name": "panel", "space": "screen", "position": [-3, 2, 0], "children": [
    {"name": "bar", "position": [1, 0, 0], "components": [{"type": "UIImage", "image": "sprites/b.svg", "size": [3, 0.5], "fill": 0}]},
    {"name": "badge", "position": [0.5, -0.5, 0], "scale": 3,
     "components": [{"type": "UIImage", "image": "sprites/a.svg", "size": [1, 1], "color": [1, 1, 1, 0.5]}]}]},
  {"name": "near", "position": [13.2, 0.5, 0], "components": [{"type": "Sprite", "image": "sprites/b.svg", "size": [1, 1]}]},
  {"name": "far", "position": [35, 0, 0], "components": [{"type": "Sprite", "image": "sprites/a.svg", "size": [1, 1]}]},
  {"template": "marker", "vars": {"n": "1"}, "position": [4, -1, 0],
   "components": [{"type": "Sprite", "size": [1.4, 1.4]}]},
  {"name": "tripped", "position": [5, 0, 0],
   "components": [{"type": "Tripwire"}, {"type": "Sprite", "image": "sprites/a.svg", "size": [0.9, 0.9]}]}
]})";

constexpr const char* kMarker = R"({"name": "marker${n}", "scale": 1.5,
  "components": [{"type": "Sprite", "image": "sprites/a.svg", "size": [0.5, 0.5]}],
  "children": [{"name": "marker${n} dot", "scale": 2, "components": [{"type": "Sprite", "image": "sprites/b.svg", "size": [0.6, 0.6]}]}]})";

// A data folder holding the scenes above and the broken ones below, numbered as listed.
class ShapesFolder : public SceneCatalog {
public:
    ShapesFolder() {
        static int serial = 0;
        root_ = fs::temp_directory_path() / ("duckyard_prefetch_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
        for (const char* pic : {"sprites/sq.svg", "sprites/a.svg", "sprites/b.svg"}) write(pic, kSquare);
        write("templates/marker.json", kMarker);
        write("templates/twice.json", R"({"name": "t${n}", "children": [{"template": "twice", "vars": {"n": "${n}a"}},
                                                                      {"template": "twice", "vars": {"n": "${n}b"}}]})");
        write("templates/listed.json", "[1, 2]");
        write("scenes/shapes.json", kShapes);
        write("scenes/plain.json", R"({"objects": [{"name": "sky", "components": [{"type": "Sprite", "image": "sprites/sq.svg", "size": [9.6, 5.4]}]}]})");
    }
    ~ShapesFolder() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void write(const std::string& rel, const std::string& text) const {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    std::string dir() const { return root_.string(); }

    std::optional<SceneEntry> byNumber(int n) const override {
        if (n < 0 || n >= static_cast<int>(files.size())) return std::nullopt;
        return SceneEntry{n, "s" + std::to_string(n), files[n]};
    }
    std::optional<SceneEntry> byName(std::string_view) const override { return std::nullopt; }
    int fallbackScene() const override { return fallback; }
    void buildDamagedDataScreen(World&) const override {}

    std::vector<std::string> files{"scenes/plain.json", "scenes/shapes.json"};
    int fallback = 0;

private:
    fs::path root_;
};

struct ShapesRun {
    explicit ShapesRun(int w = 1280, int h = 720) {
        renderer.w = w, renderer.h = h;
        reg.addBuiltins();
        reg.add<Tripwire>();
        Tripwire::made = Tripwire::woken = 0;
    }
    ShapesFolder data;
    NotingRenderer renderer;
    NullServices services;
    ComponentRegistry reg;
    Runtime rt{Platform{&renderer, nullptr, nullptr, &services}, data.dir(), reg, data};
};

TEST(SceneReadAhead, MakesAndWakesNoComponentOfIt) {
    ShapesRun run;
    run.rt.prepareScene(1);
    run.rt.holdScenePictures(1);
    EXPECT_EQ(run.renderer.prefetches, 1);
    PixelSize px = pictureSize({0.9f, 0.9f}, {1, 1}, 720 / View::kHeight);
    EXPECT_TRUE(run.renderer.asked.count({run.data.dir() + "/sprites/a.svg", px.w, px.h}))
        << "the picture beside the tripwire was not asked for";
    EXPECT_EQ(Tripwire::made, 0);
    EXPECT_EQ(Tripwire::woken, 0);
    // The same scene loaded for real does both, so the wire is live.
    run.rt.loadScene(1);
    run.rt.loadNow();
    EXPECT_EQ(Tripwire::made, 1);
    EXPECT_EQ(Tripwire::woken, 1);
}

class ShapesAtSize : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ShapesAtSize, ReadAsTheLoaderPlacesThem) {
    auto [w, h] = GetParam();
    ShapesRun run(w, h);
    std::vector<Entry> read = entries(run.rt.picturesOnScreenAtStart(1));
    run.rt.loadScene(1);
    run.rt.loadNow();
    ASSERT_EQ(run.rt.sceneNumber(), 1);
    run.rt.render();
    std::vector<Placed> placed = placedPictures(run.rt, {});
    std::vector<Entry> expected = expectedList(placed);
    EXPECT_EQ(read, expected) << "read:" << describe(read) << "\nloaded:" << describe(expected);
    expectFirstFrameMatches(run.renderer.loaded, placed);
    // The scene has what it is made to have: four hidden pictures, one just off the window,
    // one far beyond it that is left out.
    EXPECT_EQ(std::count_if(expected.begin(), expected.end(), [](const Entry& e) { return std::get<3>(e); }), 4);
    EXPECT_EQ(std::count_if(placed.begin(), placed.end(), [](const Placed& p) { return p.nearWindow && !p.inWindow; }), 1);
    EXPECT_EQ(expected.size(), placed.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShapesAtSize, ::testing::Values(std::pair{1280, 720}, std::pair{1600, 1200}, std::pair{960, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

struct BrokenCase {
    const char* name;
    const char* doc;  // empty: no such file
};

class BrokenComingScene : public ::testing::TestWithParam<BrokenCase> {};

// A scene its load cannot build leaves the game at the fallback scene: that is what is
// prepared, and the reading ends as surely as the load does.
TEST_P(BrokenComingScene, PreparesTheFallbackInstead) {
    ShapesRun run;
    run.data.files.push_back("scenes/broken.json");
    if (*GetParam().doc) run.data.write("scenes/broken.json", GetParam().doc);
    std::vector<Entry> fallback = entries(run.rt.picturesOnScreenAtStart(0));
    ASSERT_FALSE(fallback.empty());
    EXPECT_EQ(entries(run.rt.picturesOnScreenAtStart(2)), fallback);
    run.rt.loadScene(2);
    run.rt.loadNow();
    EXPECT_EQ(run.rt.sceneNumber(), 0);
    // With the fallback broken too there is nothing to prepare.
    run.data.files[0] = "scenes/broken.json";
    EXPECT_TRUE(run.rt.picturesOnScreenAtStart(2).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenComingScene,
    ::testing::Values(
        BrokenCase{"missing", ""}, BrokenCase{"notJson", "{\"objects\": ["}, BrokenCase{"noObjects", "{\"things\": []}"},
        BrokenCase{"spriteWithoutSize", R"({"objects": [{"name": "a", "components": [{"type": "Sprite", "image": "sprites/a.svg"}]}]})"},
        BrokenCase{"pictureMissing", R"({"objects": [{"name": "a", "components": [{"type": "Sprite", "image": "sprites/gone.svg", "size": [1, 1]}]}]})"},
        BrokenCase{"badPosition", R"({"objects": [{"name": "a", "position": [1, "x"]}]})"},
        BrokenCase{"templateWithoutEnd", R"({"objects": [{"template": "twice", "vars": {"n": "x"}}]})"},
        BrokenCase{"templateNotAnObject", R"({"objects": [{"template": "listed", "name": "a"}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dy
