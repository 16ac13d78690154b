/*
 * Turns a comma-separated list of NAME=VALUE items into changes to a SimConfig. parseSimConfig
 * cuts the list into items and hands each one to setting, which picks the field by name and checks
 * the value with share, seconds or a test of its own. Errors come back as optional strings: an
 * empty optional means success, a string is the message. Changes go to a working copy that
 * replaces the caller's config once the whole list has passed, so a bad item leaves the caller's
 * values as they were.
 */
#include "sim_config.h"

#include <charconv>
#include <cmath>
#include <string>

namespace dy {

namespace {

// stod stops at the first character it cannot use, so n is compared with the full length: "0.5x"
// uses 3 of 4 characters and is refused. It throws on text without a number and on values out of
// range, and the catch turns both into false. isfinite refuses "inf" and "nan", which stod
// accepts. out may have been written even when the result is false, so the callers pass a local.
bool toNumber(std::string_view s, double& out) {
    if (s.empty()) return false;
    try {
        size_t n = 0;
        std::string str(s);
        out = std::stod(str, &n);
        return n == str.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

std::optional<std::string> share(std::string_view name, std::string_view v, double& out) {
    double d;
    if (!toNumber(v, d) || d < 0 || d > 1)
        return std::string(name) + ": expected a share from 0 to 1, got \"" + std::string(v) + "\"";
    // Written only after the range check, so a refused value never reaches the config field.
    out = d;
    return std::nullopt;
}

std::optional<std::string> seconds(std::string_view name, std::string_view v, double& out) {
    double d;
    if (!toNumber(v, d) || d < 0 || d > 600)
        return std::string(name) + ": expected seconds from 0 to 600, got \"" + std::string(v) + "\"";
    out = d;
    return std::nullopt;
}

std::optional<std::string> setting(std::string_view name, std::string_view v, SimConfig& c) {
    if (name == "fill") return share(name, v, c.fill);
    if (name == "load-fail") return share(name, v, c.loadFail);
    if (name == "slow") return share(name, v, c.slow);
    if (name == "show-throw") return share(name, v, c.showThrow);
    if (name == "latency") return seconds(name, v, c.latency);
    if (name == "close-after") return seconds(name, v, c.closeAfter);
    if (name == "reward-after") return seconds(name, v, c.rewardAfter);
    if (name == "init-fail") {
        int n = 0;
        auto r = std::from_chars(v.data(), v.data() + v.size(), n);
        // The parse must end exactly at the end of the value: "2x" stops after the 2 and is
        // refused. A number too large for int sets r.ec, and a minus sign parses but fails the n <
        // 0 test.
        if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 0)
            return "init-fail: expected a whole number of failed starts, got \"" + std::string(v) + "\"";
        c.initFail = n;
        return std::nullopt;
    }
    if (name == "consent") {
        if (v == "not-required")
            c.consent = SimConsent::notRequired;
        else if (v == "obtained")
            c.consent = SimConsent::obtained;
        else if (v == "required")
            c.consent = SimConsent::required;
        else if (v == "denied")
            c.consent = SimConsent::denied;
        else if (v == "error")
            c.consent = SimConsent::error;
        else
            return "consent: expected required, obtained, not-required, denied or error, got \"" + std::string(v) +
                   "\"";
        return std::nullopt;
    }
    if (name == "answer") {
        if (v == "consent")
            c.parentRefuses = false;
        else if (v == "refuse")
            c.parentRefuses = true;
        else
            return "answer: expected consent or refuse, got \"" + std::string(v) + "\"";
        return std::nullopt;
    }
    if (name == "second") {
        if (v == "ok")
            c.secondOk = true;
        else if (v == "fail")
            c.secondOk = false;
        else
            return "second: expected ok or fail, got \"" + std::string(v) + "\"";
        return std::nullopt;
    }
    return "unknown setting \"" + std::string(name) +
           "\" (known: fill, load-fail, latency, slow, show-throw, init-fail, consent, answer, second, "
           "close-after, reward-after)";
}

}  // namespace

std::optional<std::string> parseSimConfig(std::string_view settings, SimConfig& out) {
    if (settings.empty()) return "expected NAME=VALUE[,NAME=VALUE...]";
    // Starting from out rather than from defaults keeps the settings that the list does not name.
    // A name given twice takes its last value.
    SimConfig c = out;
    size_t pos = 0;
    // pos may equal the size: after the comma in "fill=1," one more, empty item is read, and it is
    // refused for having no '='.
    while (pos <= settings.size()) {
        size_t comma = settings.find(',', pos);
        std::string_view item =
            settings.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        size_t eq = item.find('=');
        // The split is at the first '=', so later ones belong to the value. An empty value passes
        // here and is refused by setting.
        if (eq == std::string_view::npos || eq == 0) return "expected NAME=VALUE, got \"" + std::string(item) + "\"";
        if (auto err = setting(item.substr(0, eq), item.substr(eq + 1), c)) return err;
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    out = c;
    return std::nullopt;
}

const char* simConfigHelp() {
    return "  --ads NAME=VALUE,...   how the simulated ad network behaves:\n"
           "      fill=0..1 (1)  load-fail=0..1 (0)  latency=SECONDS (0.3)  slow=0..1 (0)\n"
           "      show-throw=0..1 (0)  init-fail=N (0)  second=ok|fail (ok)\n"
           "      consent=not-required|obtained|required|denied|error (not-required)\n"
           "      answer=consent|refuse (consent): what --autoplay taps in the consent form\n"
           "      close-after=SECONDS (2)  reward-after=SECONDS (5)\n";
}

}  // namespace dy
