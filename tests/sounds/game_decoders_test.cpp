// The committed sounds as the game itself decodes them: SDL_mixer natively (through
// libmpg123 here), and the silent audio's clip timing from the frame headers alone. Each
// must come to the length the catalogue gives, and a loop must run from its last sample
// into its first with no gap of silence and no jump, as the WAVs it was made from did.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/mp3_length.h"
#include "platform/sdl/sdl_audio.h"
#include "sounds/sound_check.h"

namespace dy::soundcheck {
namespace {

namespace fs = std::filesystem;
const fs::path kSounds = fs::path(DUCKYARD_DATA_DIR) / "sounds";

nlohmann::json catalogue() {
    std::ifstream in(kSounds / "sounds.json");
    nlohmann::json j;
    if (in) in >> j;
    return j;
}

// Samples from one end inward before the sound rises above -66 dBFS.
size_t silentRun(const std::vector<int16_t>& s, bool fromEnd) {
    size_t n = 0;
    while (n < s.size() && std::abs(s[fromEnd ? s.size() - 1 - n : n]) <= 16) ++n;
    return n;
}

// A gap at the seam is the encoder's delay or padding left in: a stretch of silence at
// one end of a loop that sounds all the way round (its quietest starts and ends still
// ring on). And the samples either side of the join must meet, by the same rule the
// files are checked with.
std::string seamProblem(const Pcm& w) {
    size_t most = static_cast<size_t>(w.rate / 500);  // 2 ms
    size_t head = silentRun(w.samples, false), tail = silentRun(w.samples, true);
    char line[160];
    if (head > most || tail > most) {
        std::snprintf(line, sizeof line, "%zu silent samples at its start and %zu at its end: a gap at the seam", head, tail);
        return line;
    }
    double step = measure(w).joinStep;
    if (step > 1.5) {
        std::snprintf(line, sizeof line, "jumps %.1f times the usual big step at the seam", step);
        return line;
    }
    return "";
}

TEST(GameDecoders, SdlMixerDecodesEachSoundToItsLengthAndLoopsWithoutASeam) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    auto audio = std::make_unique<SdlAudio>();  // opens the device as the game does
    if (!audio->ok()) GTEST_SKIP() << "no audio device, not even the dummy one";
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(rate, 22050) << "the device runs at the sounds' own rate, so nothing is resampled";
    auto cat = catalogue();
    ASSERT_FALSE(cat.empty());
    for (auto& [name, entry] : cat.items()) {
        SCOPED_TRACE(name);
        Mix_Chunk* chunk = Mix_LoadWAV((kSounds / (name + ".mp3")).c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        Pcm w;
        w.rate = rate;
        w.channels = 1;
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        for (size_t i = 0; i + static_cast<size_t>(channels) <= chunk->alen / 2; i += static_cast<size_t>(channels))
            w.samples.push_back(s[i]);
        Mix_FreeChunk(chunk);
        EXPECT_EQ(lengthProblem(w, entry.value("samples", 0L)), "");
        if (entry.value("loop", false)) {
            EXPECT_EQ(seamProblem(w), "");
        }
    }
}

// The silent audio holds a one-shot for as long as it would sound, so what waits for a cue
// to end waits as long with or without a device.
TEST(GameDecoders, TheSilentAudioTimesEachClipFromItsHeaders) {
    auto cat = catalogue();
    ASSERT_FALSE(cat.empty());
    for (auto& [name, entry] : cat.items()) {
        double listed = entry.value("samples", 0L) / 22050.0;
        EXPECT_NEAR(mp3FileSeconds((kSounds / (name + ".mp3")).string()), listed, 5 / 22050.0) << name;
    }
}

// Files from elsewhere: an ID3 tag in front, no lame header (the frames are counted then),
// or no MP3 at all.
TEST(GameDecoders, ClipTimingReadsOtherFilesAndRefusesWhatIsNoMp3) {
    auto frames = [](int n) {  // MPEG-2 Layer III, 64 kbit/s, 22050 Hz, mono: 208 bytes a frame
        std::vector<unsigned char> b;
        for (int i = 0; i < n; ++i) {
            b.insert(b.end(), {0xFF, 0xF3, 0x80, 0xC0});
            b.resize(b.size() + 204, 0);
        }
        return b;
    };
    auto id3 = [](std::vector<unsigned char> b) {
        std::vector<unsigned char> tag = {'I', 'D', '3', 4, 0, 0, 0, 0, 1, 4};  // 132 bytes follow
        tag.resize(10 + 132, 0);
        b.insert(b.begin(), tag.begin(), tag.end());
        return b;
    };
    std::ifstream in(kSounds / "click.mp3", std::ios::binary);
    std::vector<unsigned char> click((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double clickSeconds = catalogue()["click"].value("samples", 0L) / 22050.0;
    std::string text = "not a sound";
    struct Case { const char* what; std::vector<unsigned char> bytes; double seconds; };
    for (const auto& c : {Case{"40 bare frames", frames(40), 40 * 576 / 22050.0},
                          Case{"40 bare frames after an ID3 tag", id3(frames(40)), 40 * 576 / 22050.0},
                          Case{"a lame file after an ID3 tag", id3(click), clickSeconds},
                          Case{"a lame header frame cut short", std::vector<unsigned char>(click.begin(), click.begin() + 30), 0},
                          Case{"text", std::vector<unsigned char>(text.begin(), text.end()), 0},
                          Case{"nothing", {}, 0}})
        EXPECT_NEAR(mp3Seconds(c.bytes.data(), c.bytes.size()), c.seconds, 1e-6) << c.what;
}

TEST(GameDecoders, SeamCheckCatchesAGapAndAJump) {
    constexpr double kPi = 3.14159265358979323846;
    auto loop = [&](size_t n, size_t silentTail, double hz) {
        Pcm w;
        w.rate = 22050;
        w.channels = 1;
        for (size_t i = 0; i < n; ++i)
            w.samples.push_back(i + silentTail >= n ? 0 : static_cast<int16_t>(20000 * std::sin(2 * kPi * hz * i / 22050)));
        return w;
    };
    EXPECT_EQ(seamProblem(loop(44100, 0, 882)), "");
    EXPECT_NE(seamProblem(loop(44100 + 1105, 1105, 882)).find("gap"), std::string::npos);
    EXPECT_NE(seamProblem(loop(44100, 0, 882.4)).find("jumps"), std::string::npos);
}

}  // namespace
}  // namespace dy::soundcheck
