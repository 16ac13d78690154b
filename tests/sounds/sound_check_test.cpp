// The committed sounds, judged on what they decode to: every file the catalogue lists passes
// the checks for its kind at its listed length, and the checks themselves catch the faults
// they are there for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sounds/sound_check.h"

namespace dy::soundcheck {
namespace {

namespace fs = std::filesystem;
const fs::path kSounds = fs::path(DUCKYARD_DATA_DIR) / "sounds";
constexpr double kPi = 3.14159265358979323846;

Kind kindNamed(const std::string& s) {
    if (s == "oneshot") return Kind::oneShot;
    if (s == "loop") return Kind::loop;
    if (s == "bed") return Kind::bed;
    if (s == "machine") return Kind::machine;
    ADD_FAILURE() << "unknown kind '" << s << "'";
    return Kind::oneShot;
}

nlohmann::json catalogue() {
    std::ifstream in(kSounds / "sounds.json");
    EXPECT_TRUE(in) << "no sounds.json in " << kSounds;
    nlohmann::json j;
    in >> j;
    return j;
}

TEST(CommittedSounds, EveryListedSoundPassesTheChecksForItsKind) {
    auto cat = catalogue();
    ASSERT_FALSE(cat.empty());
    for (auto& [name, entry] : cat.items()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(entry.value("file", ""), "sounds/" + name + ".mp3");
        Kind kind = kindNamed(entry.value("kind", ""));
        EXPECT_EQ(entry.value("loop", false), kind != Kind::oneShot) << "only one-shots play once";
        Pcm w;
        ASSERT_EQ(readMp3File((kSounds / (name + ".mp3")).string(), w), "");
        for (const auto& p : problems(w, kind)) ADD_FAILURE() << name << ": " << p;
        EXPECT_EQ(lengthProblem(w, entry.value("samples", 0L)), "");
    }
}

TEST(CommittedSounds, CatalogueAndFilesAgree) {
    auto cat = catalogue();
    std::set<std::string> files;
    for (const auto& f : fs::directory_iterator(kSounds))
        if (f.path().extension() == ".mp3") files.insert(f.path().stem().string());
    std::set<std::string> listed;
    for (auto& [name, entry] : cat.items()) listed.insert(name);
    EXPECT_EQ(listed, files);
}

// The ambience plays under every cue, so it must sit clearly below them.
TEST(CommittedSounds, AmbienceSitsBelowTheRewardCues) {
    Pcm amb, cue;
    ASSERT_EQ(readMp3File((kSounds / "ducksound.mp3").string(), amb), "");
    ASSERT_EQ(readMp3File((kSounds / "wellsound.mp3").string(), cue), "");
    EXPECT_LT(dB(measure(amb).peak), dB(measure(cue).peak) - 6);
}

// ---------------------------------------------------------------------------
// The rules, each shown a small sound with the one fault it exists to catch.

Pcm make(double seconds, const std::function<double(double)>& f, int rate = 22050, int channels = 1) {
    Pcm w;
    w.rate = rate;
    w.channels = channels;
    size_t n = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < n; ++i) {
        double v = std::clamp(f(static_cast<double>(i) / rate), -1.0, 32767.0 / 32768);
        w.samples.push_back(static_cast<int16_t>(std::lround(v * 32768)));
    }
    return w;
}

// A plucked 440 Hz tone at -1 dBFS that rises in 5 ms and dies away: passes as a one-shot.
double pluck(double t) { return 0.89 * std::min(1.0, t / 0.005) * std::exp(-t / 0.06) * std::sin(2 * kPi * 440 * t); }
// A steady tone: at 880 Hz 2 s hold whole cycles, so it loops without a seam.
double tone(double t, double hz = 880, double amp = 0.89) { return amp * std::sin(2 * kPi * hz * t); }

struct RuleCase {
    const char* what;
    Kind kind;
    Pcm pcm;
    const char* expect;  // a word of the complaint, or nullptr when the sound is fine
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class SoundRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SoundRules, CatchTheirFault) {
    const auto& c = GetParam();
    auto found = problems(c.pcm, c.kind);
    std::string all;
    for (const auto& p : found) all += p + "\n";
    if (!c.expect) {
        EXPECT_TRUE(found.empty()) << all;
    } else {
        EXPECT_NE(all.find(c.expect), std::string::npos) << "expected '" << c.expect << "' in:\n" << all;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SoundRules,
    ::testing::Values(
        RuleCase{"a pluck that dies away", Kind::oneShot, make(0.5, pluck), nullptr},
        // the old voice cues: the word stops mid-vowel and silence is padded on after it
        RuleCase{"a word cut dead before padding", Kind::oneShot,
                 make(0.5, [](double t) { return t < 0.3 ? tone(t, 300) * std::min(1.0, t / 0.005) : 0; }), "cut off"},
        RuleCase{"a tone that starts at full swing", Kind::oneShot,
                 make(0.5, [](double t) { return 0.89 * std::cos(2 * kPi * 440 * t) * std::exp(-t / 0.06); }), "clicks on"},
        RuleCase{"samples at full scale", Kind::oneShot, make(0.5, [](double t) { return 1.6 * pluck(t); }), "full scale"},
        // clipped first, then scaled down to -1 dBFS: no full-scale sample is left, the flat tops are
        RuleCase{"clipping hidden by a later gain", Kind::oneShot,
                 make(0.5, [](double t) { return 0.89 * std::clamp(3 * pluck(t), -1.0, 1.0); }), "flat-topped"},
        RuleCase{"a DC offset", Kind::loop, make(2, [](double t) { return 0.8 * tone(t) + 0.05; }), "DC offset"},
        RuleCase{"too quiet a cue", Kind::oneShot, make(0.5, [](double t) { return 0.2 * pluck(t); }), "peak"},
        RuleCase{"a one-shot too long for its kind", Kind::oneShot,
                 make(4, [](double t) { return pluck(std::fmod(t, 0.5)); }), "long"},
        RuleCase{"a seamless loop", Kind::loop, make(2, [](double t) { return tone(t); }), nullptr},
        RuleCase{"a loop that jumps at its join", Kind::loop, make(2, [](double t) { return tone(t, 880.125); }), "every repeat"},
        RuleCase{"a bed as loud as the cues", Kind::bed, make(2, [](double t) { return tone(t); }), "peak"},
        RuleCase{"a bed well below the cues", Kind::bed, make(2, [](double t) { return tone(t, 880, 0.35); }), nullptr},
        // today's truck: its energy in a 60 Hz hum that a phone's speaker cannot play
        RuleCase{"a machine humming at 60 Hz", Kind::machine,
                 make(2, [](double t) { return 0.7 * tone(t, 60, 1) + 0.19 * tone(t, 880, 1); }), "above 300 Hz"},
        RuleCase{"a machine in the phone band", Kind::machine,
                 make(2, [](double t) { return 0.2 * tone(t, 60, 1) + 0.69 * tone(t, 880, 1); }), nullptr},
        RuleCase{"a machine that starts at full swing", Kind::machine,
                 make(2, [](double t) { return 0.89 * std::cos(2 * kPi * 880 * t); }), "clicks on"},
        RuleCase{"a file at 44.1 kHz", Kind::oneShot, make(0.5, pluck, 44100), "22050"},
        RuleCase{"a sound too short to hear", Kind::oneShot, make(0.01, pluck), "too short"}),
    [](const auto& info) {
        std::string n;
        for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// ---------------------------------------------------------------------------
// The length each file must decode to, and the reader: a broken file must be reported,
// never read past its end.

std::vector<unsigned char> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundLength, AFileMustDecodeToTheLengthTheCatalogueGives) {
    Pcm w = make(1, [](double t) { return tone(t); });
    struct Case { const char* what; long listed; const char* expect; };
    for (const auto& c : {Case{"exactly", 22050, nullptr},
                          Case{"within a few samples", 22052, nullptr},
                          // a decoder that kept lame's delay and padding: 576 + 529 samples more
                          Case{"with the encoder's padding kept", 22050 - 1105, "decodes to 22050"},
                          Case{"with its end lost", 22050 + 426, "decodes to 22050"},
                          Case{"with no length listed", 0, "no length"}}) {
        std::string p = lengthProblem(w, c.listed);
        if (!c.expect) EXPECT_EQ(p, "") << c.what;
        else EXPECT_NE(p.find(c.expect), std::string::npos) << c.what << ": '" << p << "'";
    }
}

TEST(Mp3Reader, ReadsRateChannelsAndSamples) {
    Pcm w;
    ASSERT_EQ(readMp3(fileBytes(kSounds / "click.mp3"), w), "");
    EXPECT_EQ(w.rate, 22050);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(static_cast<long>(w.samples.size()), catalogue()["click"].value("samples", 0L));
}

TEST(Mp3Reader, ReportsBrokenFiles) {
    auto good = fileBytes(kSounds / "bgsound.mp3");
    ASSERT_GT(good.size(), 4000u);
    std::string text = "{\"not\": \"a sound\"}";
    struct Case { const char* what; std::vector<unsigned char> bytes; const char* expect; };
    for (const auto& c : {Case{"empty", {}, "no MP3 frames"},
                          Case{"text", std::vector<unsigned char>(text.begin(), text.end()), "no MP3 frames"},
                          Case{"only the header frame", std::vector<unsigned char>(good.begin(), good.begin() + 200), "no"}}) {
        Pcm w;
        std::string err = readMp3(c.bytes, w);
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.what << ": '" << err << "'";
    }
    // cut short, it decodes what is there; the length check is what tells
    Pcm cut;
    ASSERT_EQ(readMp3(std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), cut), "");
    EXPECT_NE(lengthProblem(cut, catalogue()["bgsound"].value("samples", 0L)), "");
}

}  // namespace
}  // namespace dy::soundcheck
