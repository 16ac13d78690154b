#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace dy {

// How the simulated ad network behaves: what it fills, how fast it answers and which
// faults it injects. Set on the command line with --ads NAME=VALUE,...
enum class SimConsent {
    notRequired,  // no form; ads allowed
    obtained,     // consent from an earlier run; ads allowed from the start, no form
    required,     // the consent form is shown; the answer in it decides
    denied,       // refused in an earlier run; no form, no ads
    error,        // the consent-information update fails
};

struct SimConfig {
    double loadFail = 0.0;   // share of loads that fail with a network error
    double fill = 1.0;       // share of the other loads that get an ad (the rest: no fill)
    double latency = 0.3;    // seconds a callback typically takes (each one 0.5x to 1.5x)
    double slow = 0.0;       // share of callbacks that take 20x as long
    double showThrow = 0.0;  // share of shows that throw
    int initFail = 0;        // the primary network's first N starts fail
    SimConsent consent = SimConsent::notRequired;
    bool secondOk = true;      // the second network starts
    bool parentRefuses = false;  // the parent (the bot) answers the consent form "Do not consent"
    double closeAfter = 2.0;   // seconds before a full-screen ad can be closed
    double rewardAfter = 5.0;  // seconds a rewarded ad must run to earn its reward
};

// Parses "fill=0.8,latency=0.4,..." over `out`; on a mistake returns the message.
std::optional<std::string> parseSimConfig(std::string_view settings, SimConfig& out);
const char* simConfigHelp();

}  // namespace dy
