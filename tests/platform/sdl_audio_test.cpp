// The device's clips: one decoded copy per file while any sound has it loaded, let go once
// the last one has released it and nothing plays it, and a freed slot reused without the
// old file's name pointing at the new clip.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/sdl/sdl_audio.h"

namespace dy {
namespace {

std::string sound(const char* name) { return std::string(DUCKYARD_DATA_DIR) + "/sounds/" + name; }

class DeviceClips : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        audio = std::make_unique<SdlAudio>();
        if (!audio->ok()) GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(DeviceClips, AClipIsHeldWhileAnyLoadOfItIsNotReleased) {
    ClipId a = audio->load(sound("quack1.mp3"));
    ASSERT_GE(a, 0);
    EXPECT_EQ(audio->load(sound("quack1.mp3")), a) << "one decoded copy per file";
    EXPECT_EQ(audio->clipsHeld(), 1u);
    audio->release(a);
    audio->advance(0);
    EXPECT_EQ(audio->clipsHeld(), 1u) << "the other load still holds it";
    audio->release(a);
    audio->advance(0);
    EXPECT_EQ(audio->clipsHeld(), 0u);
    audio->release(a);  // one release too many does not take another clip's place
    ClipId again = audio->load(sound("quack1.mp3"));
    ASSERT_GE(again, 0);
    EXPECT_EQ(audio->clipsHeld(), 1u);
    VoiceId v = audio->play(again, false, 0);
    EXPECT_GE(v, 0) << "loaded afresh, it plays";
    audio->stop(v);
}

TEST_F(DeviceClips, AFreedSlotServesTheNextFileAndTheOldNameLoadsItsOwnClip) {
    ClipId quack = audio->load(sound("quack1.mp3"));
    ClipId peep = audio->load(sound("peep.mp3"));
    ASSERT_GE(quack, 0);
    ASSERT_GE(peep, 0);
    audio->release(quack);
    audio->advance(0);
    ClipId crack = audio->load(sound("eggcrack.mp3"));
    EXPECT_EQ(crack, quack) << "the freed slot is used again";
    ClipId quackAgain = audio->load(sound("quack1.mp3"));
    EXPECT_NE(quackAgain, crack) << "the old name must not find the clip now in its slot";
    EXPECT_NE(quackAgain, peep);
    EXPECT_EQ(audio->clipsHeld(), 3u);
}

// Volume 0 too: SDL_mixer does not fade a silent channel, so stop must end it another way.
TEST_F(DeviceClips, AReleasedClipStillSoundingIsNotCutOffAndGoesOnceItsLoopIsStopped) {
    for (float volume : {0.5f, 0.f}) {
        ClipId machine = audio->load(sound("machinesound.mp3"));
        ASSERT_GE(machine, 0);
        VoiceId v = audio->play(machine, true, volume);
        ASSERT_GE(v, 0);
        audio->release(machine);
        audio->advance(0);
        EXPECT_EQ(audio->clipsHeld(), 1u) << volume;
        EXPECT_TRUE(audio->playing(v)) << volume;
        audio->stop(v);  // fades out over a few milliseconds of the device's own time
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (audio->clipsHeld() > 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            audio->advance(0);
        }
        EXPECT_EQ(audio->clipsHeld(), 0u) << "let go once its loop has ended, at volume " << volume;
        EXPECT_FALSE(audio->playing(v)) << volume;
    }
}

}  // namespace
}  // namespace dy
