// What every committed sound must be, checked on what the files decode to: the game ships
// these files as they are, and CI has no sox, so the rules are plain C++ over libmpg123
// (which SDL_mixer needs anyway).
//
// Used by the sound test and by tools/check-sounds (which gen-sounds.sh runs on what it
// wrote), so both judge a file the same way.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <mpg123.h>

#include "voice_pitch.h"

namespace dy::soundcheck {

// What a sound is for decides what it must look like.
enum class Kind {
    oneShot,  // an effect or a voice cue played once: clean start, a tail that dies away
    loop,     // played over and over: no fades, the last sample runs into the first
    bed,      // a loop under everything else (ambience, music): quieter than the cues
    machine,  // a tool or vehicle loop: like loop, and in the band phone speakers play
    voice,    // a spoken cue: a one-shot whose voice must sound lively, not read out
};

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // the first channel only
};

// Decodes an MP3 file's bytes with libmpg123, the decoder SDL_mixer plays them with here,
// honouring the encoder's gapless header as it does: what comes out is what the game
// plays. Returns an empty string or what is wrong.
inline std::string readMp3(const std::vector<unsigned char>& b, Pcm& out) {
    out = {};
#if MPG123_API_VERSION < 46
    mpg123_init();
#endif
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> h(mpg123_new(nullptr, &err), mpg123_delete);
    if (!h) return std::string("cannot start the MP3 decoder: ") + mpg123_plain_strerror(err);
    mpg123_param(h.get(), MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    mpg123_format_none(h.get());
    const long* rates = nullptr;
    size_t nRates = 0;
    mpg123_rates(&rates, &nRates);
    for (size_t i = 0; i < nRates; ++i) mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(h.get()) != MPG123_OK) return "cannot open the MP3 decoder's input";
    std::vector<int16_t> pcm;
    std::vector<unsigned char> chunk(1 << 16);
    const unsigned char* in = b.data();
    size_t inLeft = b.size();
    long rate = 0;
    int channels = 0, encoding = 0;
    for (;;) {
        size_t got = 0;
        size_t feed = std::min<size_t>(inLeft, 1 << 14);
        int r = mpg123_decode(h.get(), in, feed, chunk.data(), chunk.size(), &got);
        in += feed;
        inLeft -= feed;
        if (r == MPG123_NEW_FORMAT) mpg123_getformat(h.get(), &rate, &channels, &encoding);
        else if (r == MPG123_ERR) return std::string("not a readable MP3: ") + mpg123_strerror(h.get());
        const auto* s = reinterpret_cast<const int16_t*>(chunk.data());
        pcm.insert(pcm.end(), s, s + got / 2);
        if (r == MPG123_DONE || (r == MPG123_NEED_MORE && inLeft == 0)) break;
    }
    if (channels < 1 || rate <= 0) return "no MP3 frames in it";
    if (pcm.empty()) return "MP3 frames that decode to nothing";
    out.rate = static_cast<int>(rate);
    out.channels = channels;
    for (size_t i = 0; i + static_cast<size_t>(channels) <= pcm.size(); i += static_cast<size_t>(channels))
        out.samples.push_back(pcm[i]);
    return "";
}

inline std::string readMp3File(const std::string& path, Pcm& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open " + path;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return readMp3(bytes, out);
}

// The figures the rules are written in; amplitudes as fractions of full scale.
struct Figures {
    double seconds = 0;
    double peak = 0;
    double dc = 0;
    int fullScale = 0;      // samples at the very ends of the 16-bit range
    int flatTops = 0;       // runs of 4+ equal samples near the peak: clipping scaled down afterwards
    double headLevel = 0;   // |first sample| / peak
    double tailLevel = 0;   // loudest of the 10 ms before the sound dies away, / peak
    double joinStep = 0;    // |last - first| for a loop, in units of the file's usual big step
    double above300 = 0;    // share of the energy above 300 Hz
};

inline double dB(double v) { return 20 * std::log10(std::max(v, 1e-9)); }

// Share of a signal's energy that a 4th-order Butterworth high-pass at `hz` lets through.
inline double energyAbove(const std::vector<double>& x, int rate, double hz) {
    const double pi = 3.14159265358979323846;
    double w = 2 * pi * hz / rate, c = std::cos(w), s = std::sin(w);
    double total = 0, passed = 0;
    std::vector<double> y(x);
    for (double q : {0.5411961, 1.3065630}) {  // the two sections of a 4th-order Butterworth
        double alpha = s / (2 * q), a0 = 1 + alpha;
        double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : y) {
            double o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1; x1 = v; y2 = y1; y1 = o; v = o;
        }
    }
    for (size_t i = 0; i < x.size(); ++i) { total += x[i] * x[i]; passed += y[i] * y[i]; }
    return total > 0 ? passed / total : 0;
}

inline Figures measure(const Pcm& w) {
    Figures f;
    const auto& s = w.samples;
    if (s.empty() || w.rate <= 0) return f;
    std::vector<double> x(s.size());
    double sum = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        x[i] = s[i] / 32768.0;
        f.peak = std::max(f.peak, std::fabs(x[i]));
        sum += x[i];
        if (s[i] == 32767 || s[i] == -32768) ++f.fullScale;
    }
    f.seconds = static_cast<double>(s.size()) / w.rate;
    f.dc = sum / static_cast<double>(s.size());
    if (f.peak <= 0) return f;

    for (size_t i = 0; i + 2 < s.size();) {
        size_t j = i + 1;
        while (j < s.size() && s[j] == s[i]) ++j;
        if (j - i >= 4 && std::fabs(x[i]) >= 0.9 * f.peak) ++f.flatTops;
        i = j;
    }

    f.headLevel = std::fabs(x.front()) / f.peak;
    // Where the sound has died away to -60 dB of its peak; a word cut mid-vowel is still
    // loud just before that point, even when silence was padded on after it.
    size_t end = x.size();
    while (end > 0 && std::fabs(x[end - 1]) <= 0.001 * f.peak) --end;
    size_t window = static_cast<size_t>(w.rate / 100);
    for (size_t i = end > window ? end - window : 0; i < end; ++i)
        f.tailLevel = std::max(f.tailLevel, std::fabs(x[i]) / f.peak);

    std::vector<double> steps;
    steps.reserve(x.size());
    for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
    if (!steps.empty()) {
        auto at = steps.begin() + static_cast<long>(steps.size() * 99 / 100);
        std::nth_element(steps.begin(), at, steps.end());
        double usual = std::max(*at, 1e-6);
        f.joinStep = std::fabs(x.back() - x.front()) / usual;
    }
    f.above300 = energyAbove(x, w.rate, 300);
    return f;
}

// The spoken cues' pitch, as the tracker measures it from what the file decodes to.
inline PitchFigures measurePitch(const Pcm& w) { return measurePitch(w.samples, w.rate); }

// What a cheer's voice must do. The cues as first made, read out by the synthetic voice
// at its own level, moved 3 to 4.5 semitones and sat at 170-195 Hz: they sounded calm,
// an adult reading a list. An adult cheering a child swoops through most of an octave
// and speaks up into the child's own range. 7 semitones (a fifth) is where even the
// shortest word ("Nice!", "Wow!") has clearly gone up and come down; the pitch stays
// between a woman's lively voice and a cartoon's, so the word is never a chipmunk's.
constexpr double kVoiceMinRange = 7;      // semitones
constexpr double kVoiceLowMedian = 210;   // Hz
constexpr double kVoiceHighMedian = 340;  // Hz
constexpr int kVoiceMinFrames = 15;       // 150 ms of voice: a word, not a blip
// The child has just done something; the praise must land while the moment lasts. The
// sting opens every cue, so the word comes in behind its first notes.
constexpr double kVoiceLatestOnset = 0.3;  // seconds

inline std::vector<std::string> voiceProblems(const PitchFigures& p) {
    std::vector<std::string> out;
    char line[200];
    if (p.voicedFrames < kVoiceMinFrames) {
        std::snprintf(line, sizeof line, "only %d ms of voice found; a spoken cue needs %d ms",
                      p.voicedFrames * 10, kVoiceMinFrames * 10);
        out.emplace_back(line);
        return out;
    }
    if (p.rangeSemitones < kVoiceMinRange) {
        std::snprintf(line, sizeof line, "the voice moves only %.1f semitones; a cheer needs %.0f: it sounds flat",
                      p.rangeSemitones, kVoiceMinRange);
        out.emplace_back(line);
    }
    if (p.medianHz < kVoiceLowMedian || p.medianHz > kVoiceHighMedian) {
        std::snprintf(line, sizeof line, "the voice's median pitch is %.0f Hz; expected %.0f to %.0f Hz",
                      p.medianHz, kVoiceLowMedian, kVoiceHighMedian);
        out.emplace_back(line);
    }
    if (p.onsetSeconds > kVoiceLatestOnset) {
        std::snprintf(line, sizeof line, "the voice comes in %.0f ms after the start; at most %.0f ms",
                      1000 * p.onsetSeconds, 1000 * kVoiceLatestOnset);
        out.emplace_back(line);
    }
    return out;
}

// The catalogue lists each sound's length in samples as generated, before encoding: a
// file that decodes to more or fewer has kept the encoder's padding or lost its end, and a
// loop would gap or jump at every repeat. A few samples of give allow another encoder.
constexpr long kLengthSlack = 4;
inline std::string lengthProblem(const Pcm& w, long listedSamples) {
    if (listedSamples <= 0) return "the catalogue gives no length in samples";
    long got = static_cast<long>(w.samples.size());
    if (std::labs(got - listedSamples) <= kLengthSlack) return "";
    return "decodes to " + std::to_string(got) + " samples; the catalogue says " + std::to_string(listedSamples);
}

// Everything wrong with one sound, one line each; empty when it is fine.
inline std::vector<std::string> problems(const Pcm& w, Kind kind) {
    std::vector<std::string> out;
    auto say = [&](const char* fmt, auto... v) {
        char line[200];
        std::snprintf(line, sizeof line, fmt, v...);
        out.emplace_back(line);
    };
    if (w.rate != 22050 || w.channels != 1)
        say("format %d Hz, %d channels; the game's sounds are 22050 Hz mono", w.rate, w.channels);
    Figures f = measure(w);
    if (f.seconds < 0.03) { say("%.3f s long: too short to be a sound", f.seconds); return out; }
    const bool once = kind == Kind::oneShot || kind == Kind::voice;
    double maxSeconds = once ? 3.0 : 40.0;
    if (f.seconds > maxSeconds) say("%.2f s long; at most %.0f s for its kind", f.seconds, maxSeconds);
    if (f.fullScale > 0) say("%d samples at full scale (clipped)", f.fullScale);
    if (f.flatTops > 0) say("%d flat-topped runs near the peak (clipped before it was scaled)", f.flatTops);
    double peakDb = dB(f.peak);
    double lo = kind == Kind::bed ? -16 : -3, hi = kind == Kind::bed ? -4 : -0.5;
    if (peakDb < lo || peakDb > hi) say("peak %.1f dBFS; expected %.1f to %.1f dBFS", peakDb, lo, hi);
    if (std::fabs(f.dc) > 0.002) say("DC offset %.4f of full scale", f.dc);
    if (once) {
        if (f.headLevel > 0.02) say("starts at %.0f %% of its peak: it clicks on", 100 * f.headLevel);
        if (f.tailLevel > 0.1) say("still at %.0f %% of its peak in its last 10 ms: cut off, not faded", 100 * f.tailLevel);
    } else if (f.joinStep > 1.5) {
        say("the loop's last sample jumps to its first by %.1f times the usual big step: it clicks at every repeat", f.joinStep);
    }
    // A tool's loop starts the moment the child grabs the tool; the player does not fade it in.
    if (kind == Kind::machine && f.headLevel > 0.1)
        say("starts at %.0f %% of its peak: it clicks on when it starts", 100 * f.headLevel);
    if (kind == Kind::machine && f.above300 < 0.8)
        say("only %.0f %% of its energy above 300 Hz; phone speakers play little below that", 100 * f.above300);
    if (kind == Kind::voice)
        for (auto& p : voiceProblems(measurePitch(w))) out.push_back(std::move(p));
    return out;
}

}  // namespace dy::soundcheck
