#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace dy {

namespace {

bool toDouble(const std::string& s, double& out) {
    try {
        size_t n = 0;
        out = std::stod(s, &n);
        return n == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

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
    if (!toDouble(arg.substr(at + 1), t) || t < 0) return "bad time in \"" + arg + "\"";
    if (at == 0) return "missing file name in \"" + arg + "\"";
    out = {arg.substr(0, at), t};
    return std::nullopt;
}

}  // namespace

const char* usageText() {
    return "usage: duckyard [--headless] [--scene N|NAME] [--seconds T] [--fps F] [--seed S] [--offline]\n"
           "                [--script FILE] [--autoplay] [--monkey] [--shot FILE@T]... [--dump FILE[@T]]...\n"
           "                [--log FILE] [--trace] [--data DIR] [--size WxH] [--ads NAME=VALUE,...]\n"
           "                [--ends replay|home,...] [--laps N]\n";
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
                 a == "--ends" || a == "--laps") {
            if (!value(v)) return a + " needs a value";
            if (a == "--scene") {
                if (v.empty()) return "--scene needs a number or a name";
                // A number too long for an int is no scene of ours, not a crash later on.
                if (v.find_first_not_of("0123456789") == std::string::npos) {
                    int n = 0;
                    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                    if (ec != std::errc() || end != v.data() + v.size()) return "--scene: no scene number " + v;
                }
                o.scene = v;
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
            } else if (a == "--script") o.script = v;
            else if (a == "--log") o.logFile = v;
            else if (a == "--data") o.dataDir = v;
            else if (a == "--size") {
                auto x = v.find('x');
                long long w, h;
                if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 160 ||
                    h < 90 || w > 8192 || h > 8192)
                    return "--size: expected WxH, got " + v;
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
