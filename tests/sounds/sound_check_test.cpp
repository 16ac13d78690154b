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
    if (s == "voice") return Kind::voice;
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
        EXPECT_EQ(entry.value("loop", false), kind != Kind::oneShot && kind != Kind::voice)
            << "only one-shots and spoken cues play once";
        // a spoken cue listed as a plain one-shot would escape the voice's rules
        if (entry.value("what", "").find("voice cue") != std::string::npos) {
            EXPECT_EQ(kind, Kind::voice);
        }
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

// The cues' reward sting: a plucked arpeggio from C6 up, each note 55 ms after the last.
double sting(double t) {
    double v = 0, at = 0;
    for (double hz : {1046.5, 1318.5, 1568.0, 2093.0}) {
        double u = t - at;
        if (u > 0) v += 0.2 * std::min(1.0, u / 0.005) * std::exp(-u / 0.12) * std::sin(2 * kPi * hz * u);
        at += 0.055;
    }
    return v;
}

// A voiced sound: a fundamental and its harmonics falling off as a voice's do, gliding
// along `hz(t)`, rising in 10 ms and dying away over its last 80 ms, with silence
// before it.
// `odd(t)` scales the odd harmonics: where it is near 0 the sound all but repeats at half
// its period, as a creaky or breathy voice's end can, and a tracker may hear it an octave up.
Pcm sung(double silence, double seconds, const std::function<double(double)>& hz,
         const std::function<double(double)>& odd = [](double) { return 1.0; }) {
    double phase = 0, last = -1;
    return make(silence + seconds, [=](double t) mutable {
        double u = t - silence;
        if (u < 0) return 0.0;
        if (last >= 0) phase += 2 * kPi * hz(u) * (u - last);
        last = u;
        double v = 0;
        for (int h = 1; h <= 8; ++h) v += std::sin(h * phase) / h * (h % 2 ? odd(u) : 1.0);
        double env = std::min({1.0, u / 0.01, std::pow((seconds - u) / 0.08, 2)});
        return 0.5 * env * v;
    });
}
// An excited adult's "Yay!": up from 230 Hz to 340, then swooping down to 200.
double swoop(double u) { return u < 0.2 ? 230 * std::pow(340.0 / 230, u / 0.2) : 340 * std::pow(200.0 / 340, (u - 0.2) / 0.4); }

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
        // the spoken cues: the voice must move, sit in a lively register and come in at once
        RuleCase{"a cheer that swoops", Kind::voice, sung(0.08, 0.6, swoop), nullptr},
        RuleCase{"a cue read out on one note", Kind::voice, sung(0.08, 0.6, [](double) { return 260.0; }), "flat"},
        // the cues as festival's HTS module left them: a calm slide down of 3 to 4 semitones
        RuleCase{"a calm reading", Kind::voice,
                 sung(0.08, 0.6, [](double u) { return 190 * std::pow(150.0 / 190, u / 0.6); }), "flat"},
        // a slip of the tracker an octave up must not pass for a swoop
        RuleCase{"a flat cue that the tracker hears an octave up at its end", Kind::voice,
                 sung(0.08, 0.6, [](double) { return 260.0; }, [](double u) { return u > 0.45 ? 0.02 : 1.0; }), "flat"},
        RuleCase{"a swoop at a grown man's pitch", Kind::voice,
                 sung(0.08, 0.6, [](double u) { return swoop(u) / 2; }), "median pitch"},
        RuleCase{"a swoop up at a cartoon's pitch", Kind::voice,
                 sung(0.08, 0.6, [](double u) { return swoop(u) * 1.6; }), "median pitch"},
        RuleCase{"a word that comes in late", Kind::voice, sung(0.45, 0.6, swoop), "comes in"},
        // the sting alone: its notes are music above any voice, not a voice
        RuleCase{"a cue with no voice", Kind::voice, make(0.75, [](double t) { return 2.2 * sting(t); }), "voice found"},
        // a plain one-shot is not held to a voice's rules
        RuleCase{"a flat one-shot effect", Kind::oneShot, sung(0.08, 0.6, [](double) { return 260.0; }), nullptr},
        RuleCase{"a sound too short to hear", Kind::oneShot, make(0.01, pluck), "too short"}),
    [](const auto& info) {
        std::string n;
        for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// ---------------------------------------------------------------------------
// The pitch tracker, on sounds whose pitch is known.

double semitones(double a, double b) { return 12 * std::log2(a / b); }

// What a glide along `hz` measures, exactly: its median and its 5th to 95th percentile
// in semitones, over 10 ms steps through the sound, as the tracker takes them.
std::pair<double, double> contourFigures(const std::function<double(double)>& hz, double seconds) {
    std::vector<double> f;
    for (double u = 0.015; u < seconds - 0.015; u += 0.01) f.push_back(hz(u));
    std::sort(f.begin(), f.end());
    auto at = [&](double q) { return f[static_cast<size_t>(q * static_cast<double>(f.size() - 1) + 0.5)]; };
    return {at(0.5), semitones(at(0.95), at(0.05))};
}

TEST(PitchTracker, FindsTheKnownPitchOfSyntheticVoices) {
    struct Case { const char* what; Pcm pcm; double median, range, onset; };
    auto steady = [](double hz) { return sung(0.1, 0.8, [hz](double) { return hz; }); };
    // 200 to 400 Hz evenly in semitones over 1 s: around 283 Hz, and 10.3 semitones from
    // the 5th to the 95th percentile of the frames whose windows lie inside it
    auto glide = [](double u) { return 200 * std::pow(2.0, u / 1.0); };
    auto [glideMedian, glideRange] = contourFigures(glide, 1.0);
    EXPECT_NEAR(glideMedian, 283, 2);
    EXPECT_NEAR(glideRange, 10.3, 0.2);
    auto [swoopMedian, swoopRange] = contourFigures(swoop, 0.6);
    const Case cases[] = {
        {"a deep voice, 110 Hz", steady(110), 110, 0, 0.1},
        {"a woman's, 220 Hz", steady(220), 220, 0, 0.1},
        {"a child's shout, 440 Hz", steady(440), 440, 0, 0.1},
        {"near the top of the voice, 650 Hz", steady(650), 650, 0, 0.1},
        {"a pure sine, 300 Hz", make(0.9, [](double t) { return tone(t, 300, 0.7); }), 300, 0, 0},
        {"an octave's glide", sung(0.1, 1.0, glide), glideMedian, glideRange, 0.1},
        {"a word after a long breath", sung(0.4, 0.5, [](double) { return 250.0; }), 250, 0, 0.4},
        {"a cheer's swoop", sung(0.06, 0.6, swoop), swoopMedian, swoopRange, 0.06},
        // the cue as it plays: the sting's notes over the voice's harmonics
        {"a swoop under the sting", make(0.7, [s = sung(0.06, 0.6, swoop)](double t) {
             size_t i = static_cast<size_t>(t * 22050);
             return (i < s.samples.size() ? s.samples[i] / 32768.0 : 0) + sting(t);
         }), swoopMedian, swoopRange, 0.06},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PitchFigures p = measurePitch(c.pcm);
        EXPECT_NEAR(semitones(p.medianHz, c.median), 0, 0.2) << p.medianHz << " Hz";
        EXPECT_NEAR(p.rangeSemitones, c.range, 0.5);
        EXPECT_NEAR(p.onsetSeconds, c.onset, 0.025);
    }
}

TEST(PitchTracker, FindsNoVoiceWhereThereIsNone) {
    uint32_t seed = 7;
    auto noise = [&seed](double) { seed = seed * 1664525u + 1013904223u; return 0.5 * (seed / 4294967296.0 - 0.5); };
    struct Case { const char* what; Pcm pcm; };
    const Case cases[] = {
        {"silence", make(0.5, [](double) { return 0.0; })},
        {"hiss", make(0.5, noise)},
        // what sounds above the voice is the music's: found as itself, never as its octave below
        {"the sting alone", make(0.75, sting)},
        {"a bell at 1400 Hz", make(0.5, [](double t) { return tone(t, 1400, 0.7); })},
        {"too short to hold", make(0.3, [](double) { return 0.0; })},
    };
    for (const auto& c : cases) {
        PitchFigures p = measurePitch(c.pcm);
        EXPECT_LE(p.voicedFrames, 2) << c.what;
        EXPECT_LT(p.onsetSeconds, 0) << c.what;
    }
}

TEST(PitchTracker, FoldsOctaveSlipsButKeepsRealLeaps) {
    auto run = [](std::initializer_list<std::pair<double, int>> parts) {
        std::vector<double> v;
        for (auto [hz, n] : parts) v.insert(v.end(), static_cast<size_t>(n), hz);
        return v;
    };
    struct Case { const char* what; std::vector<double> in, out; };
    const Case cases[] = {
        {"a slip up an octave mid-word", run({{220, 20}, {440, 5}, {220, 20}}), run({{220, 45}})},
        {"a slip down at the word's end", run({{300, 20}, {150, 4}}), run({{300, 24}})},
        {"the slip is the longer stretch's octave, whichever comes first", run({{500, 3}, {250, 20}}), run({{250, 23}})},
        // two words apart: a new word may start anywhere
        {"a leap across a pause", run({{200, 10}, {0, 5}, {400, 10}}), run({{200, 10}, {0, 5}, {400, 10}})},
        {"a fifth from one frame to the next", run({{200, 10}, {300, 10}}), run({{200, 10}, {300, 10}})},
    };
    for (const auto& c : cases) {
        std::vector<double> v = c.in;
        foldOctaveSlips(v);
        ASSERT_EQ(v.size(), c.out.size()) << c.what;
        for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.out[i], 1e-9) << c.what << " at frame " << i;
    }
}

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
