#pragma once
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/ad_settings.h"
#include "app/command_line.h"
#include "app/input_script.h"
#include "ads/sim/sim_ad_network.h"
#include "ads/web/web_ad_network.h"
#include "bot/ad_closer.h"
#include "bot/monkey.h"
#include "bot/story_bot.h"
#include "game/scene_list.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"

namespace dy {

// Puts the game together over a platform and runs it: the command line's shots, dumps,
// scripted input, story bot and log. The window and headless runs share this.
class GameApp {
public:
    // `adPage` is the web page's ad placement API, for adNetwork web; null elsewhere.
    GameApp(const Options& o, Platform p, AdPlacementPage* adPage = nullptr);
    ~GameApp();
    // Loads the first scene; false when the command line names a scene that does not exist.
    bool begin();
    // One frame; false when the game should end.
    bool step(double dt, InputFrame in, bool quitRequested);
    void finish();  // writes the dumps that wait for the exit
    double elapsed() const { return elapsed_; }
    int lapsDone() const { return lapsDone_; }  // stories played to their end buttons
    Runtime& runtime() { return *rt_; }
    // The simulated ad network, or null when the run has none (`--ad-network none`, or
    // adNetwork none in the data): then no SDK exists at all.
    SimAdNetwork* simulatedAds() { return ads_.get(); }
    // The same for callers that need it there; throws std::logic_error when there is none.
    SimAdNetwork& ads();
    // The page's network, or null when the run has another or none.
    WebAdNetwork* webAds() { return webAds_.get(); }
    const std::string& adNetwork() const { return adNetwork_; }  // "sim", "web" or "none"
    // Why the game cannot start or go on; empty while all is well.
    const std::string& error() const { return error_; }
    // A shot or dump could not be written, or the run ended before one was due.
    bool writeFailed() const { return writeFailed_; }
    // The data folder and the font beside the binary, under its install prefix, or where
    // the build put them.
    static std::string defaultDataDir();
    static std::string defaultFont();

private:
    void countLaps();
    void takeShots();
    void writeTimedDumps();
    bool writeDump(const std::string& file);
    void takeShot(const std::string& file);
    bool checkData();
    void chooseAds();
    void chooseWebAds();
    void holdSoundUnderAdScreens(MobileAds& m);
    Options opt_;
    ComponentRegistry registry_;
    SceneList scenes_;
    std::unique_ptr<Services> home_;  // the platform's services, relative addresses resolved
    std::unique_ptr<Runtime> rt_;
    // The simulated ad network stands in for the SDKs. It is made after the runtime, whose
    // game thread its callbacks are handed to, and goes after it: the ad manager, which goes
    // with the runtime, may still hold its ads (see ~GameApp).
    std::unique_ptr<SimAdNetwork> ads_;
    AdPlacementPage* adPage_ = nullptr;
    std::unique_ptr<WebAdNetwork> webAds_;  // goes after the runtime too
    std::string adNetwork_ = "sim";
    AdSettings adSettings_;
    std::ofstream logFile_;
    InputScript script_;
    StoryBot bot_;
    std::optional<Monkey> monkey_;
    AdCloser closer_;
    std::vector<bool> shotDone_, dumpDone_;
    std::string error_;
    bool writeFailed_ = false;
    int firstScene_ = -1;
    double elapsed_ = 0;  // run time, including time the game stood still under an overlay
    double held_ = 0;     // run time the game has stood still without a break
    int lapsDone_ = 0;
    bool endButtonsArmed_ = false;  // as last seen: a lap is the moment they become so
    ObjectHandle lapButton_;        // the replay button those were seen on
    double wallStart_ = 0;  // seconds on the machine's clock when the app began
    static constexpr double kLongestHold = 60;
};

}  // namespace dy
