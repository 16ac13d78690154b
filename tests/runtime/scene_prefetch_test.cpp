// While the loading screen runs, the renderer is told which pictures the coming scene
// shows when it starts, at the sizes its first frame then asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "game/game_manager.h"
#include "game/scene_list.h"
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

}  // namespace
}  // namespace dy
