// A page fetches most of the game's data while the first scenes play: a scene whose data
// is still on its way is waited for on the screen that asked for it, which goes on playing,
// and is loaded, and its pictures prepared, the frame after it arrives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/game_manager.h"
#include "game/scene_list.h"
#include "support/harness.h"

namespace dy::test {
namespace {

// Says it draws, and counts what it is asked to prepare.
class PreparingRenderer : public ScreenOfSize {
public:
    PreparingRenderer() { drawing = true; }
    void prefetch(const std::vector<ImageRequest>& images) override {
        ++prefetches;
        asked = images.size();
    }
    int prefetches = 0;
    size_t asked = 0;
};

class LateData : public ::testing::Test {
protected:
    std::string file(int scene) {
        auto e = SceneList{}.byNumber(scene);
        return h.rt().dataPath(e->file);
    }
    Harness h;
};

TEST_F(LateData, TheLoadingScreenWaitsForItsSceneAndGoesOnOnceItArrives) {
    h.services.notArrived.insert(file(kScene1));
    GameManager::Instance(h.rt()).sceneNumber = kScene1;
    h.load(kLoadingScreen);
    ASSERT_EQ(h.rt().sceneNumber(), kLoadingScreen);
    h.run(12);  // the bar fills in about 4 s; then it holds
    EXPECT_EQ(h.rt().sceneNumber(), kLoadingScreen);
    EXPECT_EQ(h.countOf("waiting for the data of scene 2"), 1u) << "said once, not every frame";
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();

    h.services.notArrived.clear();
    h.frame();
    EXPECT_EQ(h.rt().sceneNumber(), kScene1);
    h.run(2);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

TEST_F(LateData, TheScreenThatAskedGoesOnPlayingWhileItWaits) {
    h.load(kMainMenu);
    h.services.notArrived.insert(file(kScene2));
    h.rt().loadScene(kScene2);
    double before = h.rt().time();
    h.run(3);
    EXPECT_EQ(h.rt().sceneNumber(), kMainMenu);
    EXPECT_NE(h.rt().world.find("play"), nullptr) << "the menu was taken down before its successor came";
    EXPECT_GT(h.rt().time(), before + 2.9);
    // Asked for something else meanwhile, the game goes there instead.
    h.rt().loadScene(kScene3);
    h.frame();
    EXPECT_EQ(h.rt().sceneNumber(), kScene3);
}

TEST(LateDataPictures, AreGotReadyOnceTheSceneArrivesNotBefore) {
    PreparingRenderer renderer;
    NullAudio audio;
    NullServices services;
    Options o;
    GameApp app(o, Platform{&renderer, &audio, nullptr, &services});
    Runtime& rt = app.runtime();
    std::string scene = rt.dataPath(SceneList{}.byNumber(kScene1)->file);
    services.notArrived.insert(scene);
    rt.prepareScene(kScene1);
    rt.frame(1.0 / 60, {});
    EXPECT_EQ(renderer.prefetches, 0) << "prepared from data that is not there";
    services.notArrived.clear();
    rt.frame(1.0 / 60, {});
    EXPECT_EQ(renderer.prefetches, 1);
    EXPECT_GT(renderer.asked, 0u);
    rt.frame(1.0 / 60, {});
    EXPECT_EQ(renderer.prefetches, 1) << "prepared again";
}

TEST(LateDataStart, AMenuOnItsWayIsNotMissingButOneThatIsMissingIs) {
    for (bool arrived : {false, true}) {
        NullServices services;
        Options o;
        o.dataDir = ::testing::TempDir() + "late-data-start";
        std::filesystem::create_directories(o.dataDir + "/scenes");
        { std::ofstream(o.dataDir + "/scenes/boot.json") << R"({"objects": []})"; }
        if (!arrived) services.notArrived.insert(o.dataDir + "/scenes/mainmenu.json");
        NullRenderer renderer;
        GameApp app(o, Platform{&renderer, nullptr, nullptr, &services});
        EXPECT_EQ(app.begin(), !arrived) << app.error();
        if (arrived) {
            EXPECT_NE(app.error().find("mainmenu.json"), std::string::npos) << app.error();
        }
    }
}

}  // namespace
}  // namespace dy::test
