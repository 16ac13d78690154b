#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ads/sim/sim_config.h"

namespace dy {

struct TimedFile {
    std::string file;
    std::optional<double> at;  // game seconds; none: at exit
};

struct Options {
    bool headless = false;
    std::string scene;  // number or name; empty: the boot screen
    std::optional<double> seconds;
    double fps = 60;
    uint32_t seed = 1;
    bool seedGiven = false;  // the story bot plays as a child of its own only when asked
    bool offline = false;
    std::string script;
    bool autoplay = false;
    bool monkey = false;  // random input on top of whatever else plays
    std::vector<TimedFile> shots;
    std::vector<TimedFile> dumps;
    std::string logFile;
    bool trace = false;
    std::string dataDir;
    int width = 1280, height = 720;
    SimConfig ads;  // how the simulated ad network behaves
    std::vector<std::string> endings{"replay", "home"};  // the bot's picks at the story's end
    int laps = 0;  // end the run after this many stories played to their end buttons; 0: no limit
    bool help = false;
};

// Parses the command line; on a mistake returns the message to print.
std::optional<std::string> parseCommandLine(const std::vector<std::string>& args, Options& out);
const char* usageText();
const char* optionsHelp();  // every option but --ads, which the ad network explains

}  // namespace dy
