#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdint>

#include "game/scene_list.h"

namespace dy {

namespace {

// stod throws when there is no number or it is out of range, which ends as false here. It also
// stops quietly at the first odd character, so n is compared with the length: "5s" uses 1 of 2
// characters and fails. The isfinite test refuses "inf" and "nan", which stod accepts.
bool toDouble(const std::string& s, double& out) {
    try {
        size_t n = 0;
        out = std::stod(s, &n);
        return n == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// from_chars takes neither leading spaces nor a plus sign and reports overflow through ec, so "
// 7", "+7" and "7x" all fail.
bool toInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// FILE or FILE@T
std::optional<std::string> timedFile(const std::string& arg, bool timeRequired, TimedFile& out) {
    auto at = arg.rfind('@');
    if (at == std::string::npos) {
        if (timeRequired) return "expected FILE@SECONDS, got \"" + arg + "\"";
        out = {arg, std::nullopt};
        return std::nullopt;
    }
    double t;
    // The time is checked before the name: "@x" is reported as a bad time, "@5" as a missing file
    // name.
    if (!toDouble(arg.substr(at + 1), t) || t < 0) return "bad time in \"" + arg + "\"";
    if (at == 0) return "missing file name in \"" + arg + "\"";
    out = {arg.substr(0, at), t};
    return std::nullopt;
}

// A scene as the command line names it: a number (a negative one too, so that it gets the
// same answer), or a name in any case. Stored as the scene list spells it.
std::optional<std::string> sceneArgument(const std::string& v, std::string& out) {
    if (v.empty()) return "--scene needs a number or a name";
    SceneList scenes;
    size_t digitsFrom = v[0] == '-' ? 1 : 0;
    if (v.size() > digitsFrom && v.find_first_not_of("0123456789", digitsFrom) == std::string::npos) {
        // A number too long for an int is no scene of ours, not a crash later on.
        int n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (ec != std::errc() || end != v.data() + v.size() || !scenes.byNumber(n))
            return "--scene: no scene number " + v + "; the scenes are " + sceneNumbersAndNames();
        out = std::to_string(n);
        return std::nullopt;
    }
    std::string name = v;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!scenes.byName(name)) return "--scene: no scene named \"" + v + "\"; the scenes are " + sceneNumbersAndNames();
    out = name;
    return std::nullopt;
}

// A list "a, b, c" laid into lines no wider than `width`, each after `indent`, breaking
// only after a comma.
std::string wrappedList(const std::string& list, size_t indent, size_t width) {
    std::string out, line;
    size_t from = 0;
    while (from < list.size()) {
        size_t comma = std::min(list.find(", ", from), list.size());
        std::string item = list.substr(from, comma - from) + (comma < list.size() ? "," : "");
        if (!line.empty() && indent + line.size() + 1 + item.size() > width) {
            out += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + item;
        from = comma + 2;
    }
    if (!line.empty()) out += std::string(indent, ' ') + line + "\n";
    return out;
}

}  // namespace

std::string sceneNumbersAndNames() {
    // The game's scene table numbers its scenes from 0 without a gap.
    SceneList scenes;
    std::string out;
    for (int n = 0; auto e = scenes.byNumber(n); ++n) out += (n ? ", " : "") + std::to_string(n) + " " + e->name;
    return out;
}

const char* usageText() {
    return "usage: duckyard [--headless] [--scene N|NAME] [--seconds T] [--fps F] [--seed S] [--offline]\n"
           "                [--script FILE] [--autoplay] [--monkey] [--shot FILE@T]... [--dump FILE[@T]]...\n"
           "                [--log FILE] [--trace] [--data DIR] [--size WxH] [--ads NAME=VALUE,...]\n"
           "                [--ends replay|home,...] [--laps N] [--ad-network sim|none] [--settings FILE]\n";
}

std::string optionsHelp() {
    return std::string(
           "  --headless             no window and no audio device, a fixed frame time, still drawing\n"
           "                         for --shot; ends after --seconds (60 unless given). Without\n"
           "                         --autoplay, nobody closes the full-screen ads, so such a run\n"
           "                         stands still at the first one (and ends after a minute of it)\n"
           "  --scene N|NAME         start at a scene, by number or by name in any case:\n") +
           wrappedList(sceneNumbersAndNames(), 25, 90) +
           "  --seconds T            end after T seconds of game time\n"
           "  --fps F                frames a second of a headless run (60)\n"
           "  --seed S               seed of the random numbers; runs with the same seed and --ads\n"
           "                         repeat exactly\n"
           "  --offline              the device has no internet connection\n"
           "  --script FILE          timed input in world units, one action a line: T tap NAME,\n"
           "                         T grab NAME, T down X Y, T move X Y, T drag X Y SECONDS, T up,\n"
           "                         T key back\n"
           "  --autoplay             the story bot plays as a child would: taps what the hint arrows\n"
           "                         show, drags what the guide arrow asks for, closes every ad and\n"
           "                         answers the consent form; --seed picks how it plays\n"
           "  --monkey               random taps, drags, second fingers and Back keys on top of\n"
           "                         whatever else plays, repeatable by --seed (make monkey)\n"
           "  --shot FILE@T          save a PNG T seconds into the run, by the run's own clock (it\n"
           "                         can catch an ad on screen); may be given many times\n"
           "  --dump FILE[@T]        write every object and GameManager as JSON at game time T, or\n"
           "                         at exit; may be given many times\n"
           "  --log FILE             write every diagnostic line as it comes:\n"
           "                         <game seconds> <I|E> <text>\n"
           "  --trace                add a log line for every step that runs and how it started\n"
           "  --data DIR             the game's data folder (found beside the game otherwise)\n"
           "  --size WxH             window size in pixels, from 160x90 to 8192x8192 (1280x720)\n"
           "  --ends replay|home,... the end buttons the story bot takes in turn at the story's end\n"
           "                         (replay,home)\n"
           "  --laps N               end the run when the story has reached its end buttons N times\n"
           "  --ad-network sim|none|web  sim: the simulated ad network and its test ads; none: no ad\n"
           "                         SDK at all, nothing is asked for; web: the web page's ad placement\n"
           "                         API (the page only) (boot.json's adNetwork otherwise)\n"
           "  --settings FILE        lay a store's configuration over boot.json's ad manager, e.g.\n"
           "                         data/store-families.json (the families policy, real unit ids)\n"
           "  --help, -h             this text\n"
           "A window that cannot be opened, or a --data folder without the scenes, ends the game at\n"
           "once with a message; a shot or dump that cannot be written, or whose time the run does\n"
           "not reach, is an error line and exit code 1 (2 for a mistake on the command line).\n";
}

std::optional<std::string> parseCommandLine(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--monkey") o.monkey = true;
        else if (a == "--trace") o.trace = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene" || a == "--seconds" || a == "--fps" || a == "--seed" || a == "--script" ||
                 a == "--shot" || a == "--dump" || a == "--log" || a == "--data" || a == "--size" || a == "--ads" ||
                 a == "--ends" || a == "--laps" || a == "--ad-network" || a == "--settings") {
            if (!value(v)) return a + " needs a value";
            if (a == "--scene") {
                if (auto err = sceneArgument(v, o.scene)) return *err;
            } else if (a == "--seconds") {
                double t;
                if (!toDouble(v, t) || t < 0) return "--seconds: not a time: " + v;
                o.seconds = t;
            } else if (a == "--fps") {
                double f;
                if (!toDouble(v, f) || f < 1 || f > 1000) return "--fps: expected 1..1000, got " + v;
                o.fps = f;
            } else if (a == "--seed") {
                long long s;
                if (!toInt(v, s) || s < 0 || s > UINT32_MAX) return "--seed: expected a whole number, got " + v;
                o.seed = static_cast<uint32_t>(s);
                o.seedGiven = true;
            } else if (a == "--ads") {
                if (auto err = parseSimConfig(v, o.ads)) return "--ads: " + *err;
            } else if (a == "--ends") {
                o.endings.clear();
                size_t from = 0;
                while (from <= v.size()) {
                    size_t comma = std::min(v.find(',', from), v.size());
                    std::string end = v.substr(from, comma - from);
                    if (end != "replay" && end != "home") return "--ends: expected replay or home, got \"" + end + "\"";
                    o.endings.push_back(end);
                    from = comma + 1;
                }
            } else if (a == "--laps") {
                long long n;
                if (!toInt(v, n) || n < 1 || n > 100000) return "--laps: expected a whole number from 1, got " + v;
                o.laps = static_cast<int>(n);
            } else if (a == "--ad-network") {
                if (v != "sim" && v != "none" && v != "web")
                    return "--ad-network: expected sim, none or web, got \"" + v + "\"";
                o.adNetwork = v;
            } else if (a == "--settings") {
                if (v.empty()) return "--settings needs a file";
                o.settingsFile = v;
            } else if (a == "--script") o.script = v;
            else if (a == "--log") o.logFile = v;
            else if (a == "--data") o.dataDir = v;
            else if (a == "--size") {
                auto x = v.find('x');
                long long w, h;
                if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 160 ||
                    h < 90 || w > 8192 || h > 8192)
                    return "--size: expected WxH from 160x90 to 8192x8192, got " + v;
                o.width = static_cast<int>(w), o.height = static_cast<int>(h);
            } else {
                TimedFile tf;
                if (auto err = timedFile(v, a == "--shot", tf)) return a + ": " + *err;
                (a == "--shot" ? o.shots : o.dumps).push_back(tf);
            }
        } else {
            return "unknown option \"" + a + "\"";
        }
    }
    return std::nullopt;
}

}  // namespace dy
