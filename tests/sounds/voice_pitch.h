#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dy::soundcheck {

// The voice's pitch, for the spoken cues: a cheer for a small child rises and swoops
// where a read-out word stays on one note, and that is what the ear hears as "excited"
// or "calm" long before the words. Measured frame by frame with the YIN method
// (de Cheveigné and Kawahara): the lag where a frame best matches itself shifted is the
// period, and how well it matches says whether the frame is voiced at all.

struct PitchFigures {
    int voicedFrames = 0;
    double medianHz = 0;
    double rangeSemitones = 0;  // from the 5th to the 95th percentile of the voiced frames
    double onsetSeconds = -1;   // where the voice first holds for kOnsetFrames frames; -1: never
    std::vector<double> hz;     // each frame's pitch, 0 where it is unvoiced
};

constexpr double kPitchHop = 0.01;      // one figure every 10 ms
constexpr double kPitchWindow = 0.03;   // over 30 ms: two periods of the lowest voice below
constexpr double kVoiceLowHz = 70;      // a deep man's voice
constexpr double kVoiceHighHz = 700;    // a shriek; above it is the sting's music, not a voice
constexpr double kSearchHighHz = 1800;  // periods are searched up to here, so that a note
                                        // above the voice is found as itself, not as its
                                        // octave below (which would pass for a high voice)
constexpr double kYinThreshold = 0.2;   // how unlike itself a frame may be and still be voiced
constexpr int kOnsetFrames = 3;         // 30 ms of voicing: a word, not a click or a pluck

// A cascade of second-order Butterworth low-passes, in place.
inline void lowPass(std::vector<double>& y, int rate, double hz, int sections) {
    const double pi = 3.14159265358979323846;
    double w = 2 * pi * hz / rate, c = std::cos(w), s = std::sin(w);
    for (int k = 0; k < sections; ++k) {
        double alpha = s / (2 * 0.70710678), a0 = 1 + alpha;
        double b0 = (1 - c) / 2 / a0, b1 = (1 - c) / a0, b2 = b0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : y) {
            double o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1; x1 = v; y2 = y1; y1 = o; v = o;
        }
    }
}

// Where a voice's fundamental is weak (a creaky end, a consonant's edge) the tracker can
// lock onto the second harmonic or the half period for a few frames: a leap of an octave
// within 30 ms, which no voice makes. Such a stretch of frames is moved by octaves to
// meet the longest stretch it joins, so that a slip never counts as range.
constexpr double kLeap = 1.6;   // about 8 semitones from one frame to the next
constexpr size_t kJoinGap = 3;  // frames: this close, two voiced stretches are one sound

inline void foldOctaveSlips(std::vector<double>& hz) {
    struct Piece { size_t from, to; bool leapsFromPrevious; };
    std::vector<Piece> pieces;
    size_t last = 0;
    bool any = false;
    for (size_t f = 0; f < hz.size(); ++f) {
        if (hz[f] <= 0) continue;
        bool near = any && f - last <= kJoinGap;
        double r = near ? hz[f] / hz[last] : 1;
        if (near && r < kLeap && r > 1 / kLeap) pieces.back().to = f;
        else pieces.push_back({f, f, near});
        last = f;
        any = true;
    }
    auto median = [&](const Piece& p) {
        std::vector<double> v;
        for (size_t f = p.from; f <= p.to; ++f) if (hz[f] > 0) v.push_back(hz[f]);
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    auto frames = [&](const Piece& p) {
        size_t n = 0;
        for (size_t f = p.from; f <= p.to; ++f) n += hz[f] > 0;
        return n;
    };
    for (size_t a = 0; a < pieces.size();) {
        size_t b = a + 1;
        while (b < pieces.size() && pieces[b].leapsFromPrevious) ++b;
        size_t ref = a;
        for (size_t k = a; k < b; ++k) if (frames(pieces[k]) > frames(pieces[ref])) ref = k;
        double to = median(pieces[ref]);
        for (size_t k = a; k < b; ++k) {
            if (k == ref) continue;
            double by = std::exp2(std::round(std::log2(to / median(pieces[k]))));
            for (size_t f = pieces[k].from; f <= pieces[k].to; ++f) hz[f] *= by;
        }
        a = b;
    }
}

// The figures of one channel of 16-bit samples at `rate`.
inline PitchFigures measurePitch(const std::vector<int16_t>& samples, int rate) {
    PitchFigures p;
    if (rate <= 0 || samples.empty()) return p;
    std::vector<double> x(samples.size());
    for (size_t i = 0; i < x.size(); ++i) x[i] = samples[i] / 32768.0;
    // The cues' reward sting plays from C6 (1047 Hz) up; a voice's fundamental and the
    // harmonics that carry its pitch lie below. Taking the sting down by 20 dB or more
    // keeps its notes from being read as the voice when both sound at once.
    lowPass(x, rate, 800, 4);
    const size_t win = static_cast<size_t>(kPitchWindow * rate);
    const size_t hop = static_cast<size_t>(kPitchHop * rate);
    const size_t minLag = static_cast<size_t>(rate / kSearchHighHz);
    const size_t maxLag = static_cast<size_t>(rate / kVoiceLowHz) + 1;
    if (x.size() < win + maxLag + 2) return p;
    const size_t frames = (x.size() - win - maxLag - 2) / hop + 1;

    // A frame far below the loudest is breath, reverb or the sting's tail, whatever its shape.
    std::vector<double> energy(frames);
    double loudest = 0;
    for (size_t f = 0; f < frames; ++f) {
        double e = 0;
        for (size_t j = 0; j < win; ++j) e += x[f * hop + j] * x[f * hop + j];
        energy[f] = e;
        loudest = std::max(loudest, e);
    }
    p.hz.assign(frames, 0.0);
    std::vector<double> cm(maxLag + 2);
    for (size_t f = 0; f < frames; ++f) {
        if (loudest <= 0 || energy[f] < loudest * 1e-3) continue;  // -30 dB
        const double* s = &x[f * hop];
        // Lag by lag, stopping just past the first dip that is deep enough: a voiced
        // frame costs only its period's worth of lags.
        cm[0] = 1;
        double run = 0;
        size_t best = 0;
        for (size_t lag = 1; lag <= maxLag + 1; ++lag) {
            double sum = 0;
            for (size_t j = 0; j < win; ++j) {
                double v = s[j] - s[j + lag];
                sum += v * v;
            }
            run += sum;
            // cumulative mean normalised difference: 1 on average, near 0 at the period
            cm[lag] = run > 0 ? sum * static_cast<double>(lag) / run : 1;
            if (best == 0 && lag - 1 >= minLag && lag - 1 <= maxLag && cm[lag - 1] < kYinThreshold && cm[lag] >= cm[lag - 1])
                best = lag - 1;
            if (best != 0) break;
        }
        if (best == 0) continue;
        // the true minimum lies between samples: a parabola through the three around it
        double a = cm[best - 1], b = cm[best], c = cm[best + 1], den = a - 2 * b + c;
        double lag = static_cast<double>(best) + (den > 0 ? 0.5 * (a - c) / den : 0);
        double hz = rate / lag;
        if (hz >= kVoiceLowHz && hz <= kVoiceHighHz) p.hz[f] = hz;
    }

    foldOctaveSlips(p.hz);
    std::vector<double> voiced;
    int held = 0;
    for (size_t f = 0; f < frames; ++f) {
        if (p.hz[f] <= 0) { held = 0; continue; }
        voiced.push_back(p.hz[f]);
        if (++held == kOnsetFrames && p.onsetSeconds < 0)
            p.onsetSeconds = static_cast<double>((f + 1 - kOnsetFrames) * hop) / rate;
    }
    p.voicedFrames = static_cast<int>(voiced.size());
    if (voiced.empty()) return p;
    std::sort(voiced.begin(), voiced.end());
    auto at = [&](double q) { return voiced[static_cast<size_t>(q * static_cast<double>(voiced.size() - 1) + 0.5)]; };
    p.medianHz = at(0.5);
    p.rangeSemitones = 12 * std::log2(at(0.95) / at(0.05));
    return p;
}

}  // namespace dy::soundcheck
