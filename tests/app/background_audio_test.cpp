// The sound device is opened beside the first frames: nothing waits for it until a sound
// is loaded or played, and a device that cannot be opened leaves silent audio that still
// keeps the clips' lengths.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "app/background_audio.h"
#include "platform/headless/headless_platform.h"

namespace dy {
namespace {

const std::string kClip = std::string(DUCKYARD_DATA_DIR) + "/sounds/bgsound.mp3";

// An opener held until the test lets it go; it gives up (and says so) rather than hang
// the test if nobody ever does.
struct HeldOpener {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool gaveUp = false;
    int runs = 0;
    NullAudio* device = nullptr;
    bool fails = false;

    BackgroundAudio::Opener opener() {
        return [this]() -> std::unique_ptr<Audio> {
            ++runs;
            gaveUp = released.wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
            if (fails) return nullptr;
            auto d = std::make_unique<NullAudio>();
            device = d.get();
            return d;
        };
    }
};

TEST(BackgroundAudio, NeitherStartingNorFramesWaitForTheDevice) {
    HeldOpener held;
    auto fallback = std::make_unique<NullAudio>();
    NullAudio* silent = fallback.get();
    {
        BackgroundAudio audio(held.opener(), std::move(fallback));
        for (int i = 0; i < 10; ++i) audio.advance(1.0 / 60);  // the boot screen's frames
        held.release.set_value();
        ClipId c = audio.load(kClip);  // waits for the device from here on
        ASSERT_GE(c, 0);
        VoiceId v = audio.play(c, false, 1);
        EXPECT_TRUE(audio.playing(v));
        ASSERT_NE(held.device, nullptr);
        EXPECT_EQ(held.device->played, std::vector<std::string>{kClip});
        EXPECT_TRUE(silent->played.empty());
    }
    EXPECT_FALSE(held.gaveUp) << "something waited for the device before a sound was asked for";
    EXPECT_EQ(held.runs, 1);
}

TEST(BackgroundAudio, WithoutADeviceTheFallbackPlaysForTheClipsLength) {
    HeldOpener held;
    held.fails = true;
    held.release.set_value();
    auto fallback = std::make_unique<NullAudio>();
    NullAudio* silent = fallback.get();
    BackgroundAudio audio(held.opener(), std::move(fallback));
    VoiceId v = audio.play(audio.load(kClip), false, 1);
    ASSERT_GE(v, 0);
    EXPECT_EQ(silent->played, std::vector<std::string>{kClip});
    EXPECT_TRUE(audio.playing(v));
    for (int i = 0; i < 60 * 600 && audio.playing(v); ++i) audio.advance(1.0 / 60);
    EXPECT_FALSE(audio.playing(v)) << "frames must reach the fallback once it plays";
}

TEST(BackgroundAudio, QuittingBeforeAnySoundWaitsForTheOpeningToEnd) {
    HeldOpener held;
    {
        BackgroundAudio audio(held.opener(), std::make_unique<NullAudio>());
        audio.advance(1.0 / 60);
        held.release.set_value();
    }  // the opening thread must be joined here, or the process ends on a running thread
    EXPECT_EQ(held.runs, 1);
    EXPECT_FALSE(held.gaveUp);
}

}  // namespace
}  // namespace dy
