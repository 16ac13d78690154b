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
    std::string adNetwork;     // "sim" or "none"; empty: as the settings file or boot.json says
    std::string settingsFile;  // fields laid over boot.json's ad manager (a store's configuration)
    // Not from the command line: the embedding's own word, above boot.json's but below the
    // two above (the published web page shows no test ads unless asked: "none").
    std::string adNetworkDefault;
    // Where relative addresses of the data (the full privacy policy) are opened from: the
    // game's page, or a file in the folder that holds it; empty: they are opened as they are.
    std::string homeAddress;
    std::vector<std::string> endings{"replay", "home"};  // the bot's picks at the story's end
    int laps = 0;  // end the run after this many stories played to their end buttons; 0: no limit
    bool help = false;
};

// Parses the command line; on a mistake returns the message to print.
std::optional<std::string> parseCommandLine(const std::vector<std::string>& args, Options& out);
const char* usageText();
std::string optionsHelp();  // every option but --ads, which the ad network explains
// "0 boot, 1 loading, ...": every scene's number and name, from the game's scene table.
std::string sceneNumbersAndNames();

}  // namespace dy
