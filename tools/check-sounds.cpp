// Checks every sound listed in a sounds.json catalogue (and that the catalogue and the
// .mp3 files beside it agree, lengths included); prints one line of figures per sound and
// what is wrong; for the spoken cues also how their voice moves.
//   check-sounds DIR        exit 0 when every sound passes, 1 otherwise
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "../tests/sounds/sound_check.h"

namespace fs = std::filesystem;
using namespace dy::soundcheck;

static bool kindFrom(const std::string& s, Kind& k) {
    if (s == "oneshot") k = Kind::oneShot;
    else if (s == "loop") k = Kind::loop;
    else if (s == "bed") k = Kind::bed;
    else if (s == "machine") k = Kind::machine;
    else if (s == "voice") k = Kind::voice;
    else return false;
    return true;
}

int main(int argc, char** argv) {
    if (argc != 2) { std::fprintf(stderr, "usage: check-sounds DIR\n"); return 2; }
    fs::path dir = argv[1];
    std::ifstream in(dir / "sounds.json");
    if (!in) { std::fprintf(stderr, "check-sounds: no sounds.json in %s\n", dir.c_str()); return 1; }
    nlohmann::json cat;
    try { in >> cat; } catch (const std::exception& e) {
        std::fprintf(stderr, "check-sounds: sounds.json: %s\n", e.what()); return 1;
    }
    int bad = 0;
    std::set<std::string> listed;
    std::printf("%-16s %-8s %6s %7s %5s %5s %5s %6s %5s\n", "sound", "kind", "s", "peak", "head", "tail", "join", ">300Hz", "clip");
    for (auto& [name, e] : cat.items()) {
        listed.insert(name + ".mp3");
        Kind kind;
        if (!kindFrom(e.value("kind", ""), kind)) {
            std::printf("%s: catalogue gives no known kind (oneshot, voice, loop, bed, machine)\n", name.c_str());
            ++bad; continue;
        }
        Pcm w;
        std::string err = readMp3File((dir / (name + ".mp3")).string(), w);
        if (!err.empty()) { std::printf("%s: %s\n", name.c_str(), err.c_str()); ++bad; continue; }
        Figures f = measure(w);
        std::printf("%-16s %-8s %6.2f %7.1f %4.0f%% %4.0f%% %5.1f %5.0f%% %5d\n", name.c_str(),
                    e.value("kind", "").c_str(), f.seconds, dB(f.peak), 100 * f.headLevel, 100 * f.tailLevel,
                    f.joinStep, 100 * f.above300, f.fullScale + f.flatTops);
        if (kind == Kind::voice) {
            PitchFigures p = measurePitch(w);
            std::printf("  %-14s voice: median %.0f Hz, range %.1f semitones, in at %.0f ms, %d ms voiced\n", "",
                        p.medianHz, p.rangeSemitones, 1000 * p.onsetSeconds, 10 * p.voicedFrames);
        }
        for (const auto& p : problems(w, kind)) { std::printf("  %s: %s\n", name.c_str(), p.c_str()); ++bad; }
        std::string length = lengthProblem(w, e.value("samples", 0L));
        if (!length.empty()) { std::printf("  %s: %s\n", name.c_str(), length.c_str()); ++bad; }
    }
    for (const auto& f : fs::directory_iterator(dir))
        if (f.path().extension() == ".mp3" && !listed.count(f.path().filename().string())) {
            std::printf("%s: not in sounds.json\n", f.path().filename().c_str()); ++bad;
        }
    std::printf(bad ? "check-sounds: %d problem(s)\n" : "check-sounds: all sounds pass\n", bad);
    return bad ? 1 : 0;
}
