// A sound gives its clip back when it goes, so the audio device need not hold the clips of
// scenes no longer shown; a persistent sound keeps its clip across scene loads.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"
#include "runtime/sound.h"
#include "support/no_scenes.h"

namespace dy {
namespace {

// Counts, per clip, the loads not yet released.
class CountingAudio : public NullAudio {
public:
    ClipId load(const std::string& path) override {
        ClipId id = NullAudio::load(path);
        if (id >= 0) ++users[id];
        return id;
    }
    void release(ClipId clip) override { --users[clip]; }
    std::map<ClipId, int> users;
};

class SoundRelease : public ::testing::Test {
protected:
    SoundRelease() : rt(Platform{nullptr, &audio, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1) {}
    Sound* sounding(const std::string& name, const std::string& clip) {
        auto* s = rt.world.create(name)->add<Sound>();
        s->clip = clip;
        s->playOnStart = true;
        return s;
    }
    int usersOf(const std::string& clip) {
        ClipId id = audio.load(rt.dataPath(clip));
        return --audio.users[id];  // not counting this look itself
    }

    CountingAudio audio;
    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    Runtime rt;
};

TEST_F(SoundRelease, ASceneLoadReleasesItsSoundsClipsAndKeepsThePersistentOnes) {
    sounding("quack", "sounds/quack1.mp3");
    sounding("quack again", "sounds/quack1.mp3");
    sounding("never played", "sounds/peep.mp3")->playOnStart = false;
    rt.world.markPersistent(sounding("music", "sounds/bgsound.mp3")->gameObject());
    rt.frame(1.0 / 60, {});
    ASSERT_EQ(usersOf("sounds/quack1.mp3"), 2);
    ASSERT_EQ(usersOf("sounds/bgsound.mp3"), 1);

    rt.world.discardScene();
    EXPECT_EQ(usersOf("sounds/quack1.mp3"), 0);
    EXPECT_EQ(usersOf("sounds/peep.mp3"), 0) << "a sound that never played loaded nothing to give back";
    EXPECT_EQ(usersOf("sounds/bgsound.mp3"), 1);
}

TEST_F(SoundRelease, ASoundDestroyedInPlayReleasesOnceAndNoMore) {
    Sound* s = sounding("quack", "sounds/quack1.mp3");
    rt.frame(1.0 / 60, {});
    s->play();  // played again: the clip is not loaded twice
    ASSERT_EQ(usersOf("sounds/quack1.mp3"), 1);
    rt.world.destroy(s->gameObject());
    rt.frame(1.0 / 60, {});
    rt.world.discardScene();
    EXPECT_EQ(usersOf("sounds/quack1.mp3"), 0);
}

}  // namespace
}  // namespace dy
