#include "game_app.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

#include "app/all_components.h"
#include "app/dump.h"
#include "app/heap.h"
#include "app/home_addresses.h"
#include "app/install_paths.h"
#include "ads/ad_run_state.h"
#include "runtime/sprite.h"

namespace dy {

std::string GameApp::defaultDataDir() {
    std::string found = findInstallPaths(executableDir(), DUCKYARD_DATA_DIR, DUCKYARD_FONT).dataDir;
    return found.empty() ? DUCKYARD_DATA_DIR : found;
}

std::string GameApp::defaultFont() {
    std::string found = findInstallPaths(executableDir(), DUCKYARD_DATA_DIR, DUCKYARD_FONT).font;
    return found.empty() ? DUCKYARD_FONT : found;
}

namespace {

// Resident memory of this process in kB, where the system tells it; 0 elsewhere.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A time as the command line gave it: 2.5, not 2.500000.
std::string formatSeconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", t);
    return text;
}

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

GameApp::GameApp(const Options& o, Platform p, AdPlacementPage* adPage) : opt_(o), adPage_(adPage) {
    keepLargeBlocksApart();
    registerGameComponents(registry_);
    if (p.services && !o.homeAddress.empty()) {
        home_ = std::make_unique<HomeAddresses>(*p.services, o.homeAddress);
        p.services = home_.get();
    }
    rt_ = std::make_unique<Runtime>(p, o.dataDir.empty() ? defaultDataDir() : o.dataDir, registry_, scenes_, o.seed);
    rt_->log.trace = o.trace;
    bot_.endings = o.endings;
    if (o.seedGiven) bot_.vary(o.seed);
    if (o.monkey) monkey_.emplace(o.seed ^ 0x5bd1e995u);
    wallStart_ = wallSeconds();
    chooseAds();
    if (!o.logFile.empty()) {
        logFile_.open(o.logFile);
        if (!logFile_) error_ = "cannot write the log " + o.logFile;
    }
    rt_->log.addSink([this](const LogLine& l) {
        // Line by line, so the log of a run that hangs or is killed shows how far it got.
        if (logFile_) logFile_ << Log::format(l) << std::endl;
        if (l.level == LogLevel::error) std::cerr << Log::format(l) << '\n';
    });
    if (!adSettings_.file.empty()) {
        std::string names;
        for (auto it = adSettings_.fields.begin(); it != adSettings_.fields.end(); ++it)
            names += (names.empty() ? "" : ", ") + it.key();
        rt_->log.info("ad settings from " + adSettings_.file + ": " + names);
        // A store build with these left in would ask for ads that do not exist.
        if (!adSettings_.placeholders.empty())
            rt_->log.info(adSettings_.file + ": still placeholders, to be filled in before publishing: " +
                          adSettings_.placeholders);
    }
    shotDone_.assign(o.shots.size(), false);
    dumpDone_.assign(o.dumps.size(), false);
    if (!o.script.empty())
        if (auto err = script_.load(o.script)) error_ = *err;
}

GameApp::~GameApp() {
    // The SDKs stop calling first; the ad manager, which goes with the runtime, may still
    // hold banners and ads of theirs, so the network itself goes last.
    if (ads_) ads_->core().detach();
    if (webAds_) webAds_->detach();
    rt_.reset();
    ads_.reset();
    webAds_.reset();
}

// The network is decided before anything loads, so that with none no SDK is ever made:
// the command line, then the settings file, then boot.json.
void GameApp::chooseAds() {
    if (!opt_.settingsFile.empty())
        if (auto err = loadAdSettings(opt_.settingsFile, registry_, adSettings_)) error_ = *err;
    std::optional<SceneEntry> boot = scenes_.byNumber(kBootScreen);
    adNetwork_ = chooseAdNetwork(opt_.adNetwork, adSettings_, opt_.adNetworkDefault,
                                 boot && !boot->file.empty() ? bootAdNetwork(rt_->dataPath(boot->file)) : std::nullopt);
    if (adNetwork_ == "web") chooseWebAds();
    json over = adSettings_.fields;
    // A value of boot.json's own that is none of them is left for its load to report.
    if (adNetwork_ == "sim" || adNetwork_ == "none" || adNetwork_ == "web") over["adNetwork"] = adNetwork_;
    layOverAdCalls(registry_, over);
    if (adNetwork_ == "none") return;
    if (webAds_) {
        AdRunState::of(*rt_).sdks = &webAds_->sdks();
        holdSoundUnderAdScreens(webAds_->mobileAds());
        return;
    }
    ads_ = std::make_unique<SimAdNetwork>(*rt_, opt_.ads, opt_.seed);
    AdRunState::of(*rt_).sdks = &ads_->sdks();
    holdSoundUnderAdScreens(ads_->mobileAds());
}

// The page's network needs the page and the publisher's ids; without either nothing is
// asked of anyone, as with adNetwork none, and the log says why once.
void GameApp::chooseWebAds() {
    WebAdSettings s;
    std::optional<std::string> why;
    if (!adPage_)
        why = "adNetwork web: this is not the web page, which alone has the ad placement API";
    else if (auto err = parseWebAdSettings(adPage_->settingsText(), s))
        why = "adNetwork web: " + *err;
    else if (s.publisherId.empty())
        why = "adNetwork web: the web settings name no publisher id (publisherId in ad-settings.json)";
    if (why) {
        rt_->log.info(*why + "; no ad is asked for.");
        adNetwork_ = "none";
        return;
    }
    webAds_ = std::make_unique<WebAdNetwork>(*rt_, *adPage_, s);
}

// A phone pauses the game's sound while an ad or a consent form covers it, and so does
// this: an ad's own sound never plays over the farm's.
void GameApp::holdSoundUnderAdScreens(MobileAds& m) {
    Audio* audio = rt_->platform.audio;
    if (!audio) return;
    m.addScreenHandler([audio](bool up) { audio->hold(up); });
}

SimAdNetwork& GameApp::ads() {
    if (!ads_) throw std::logic_error("this run has no ad network (adNetwork " + adNetwork_ + ")");
    return *ads_;
}

namespace {

// Why a file cannot be written where it is asked for, or nothing when it can. Checked
// before the run, so a long run does not end by losing what it was for.
std::optional<std::string> unwritable(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(file);
    fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    if (!fs::is_directory(dir, ec)) return "no folder " + dir.string();
    if (fs::is_directory(p, ec)) return "it is a folder";
    if (fs::exists(p, ec) ? access(file.c_str(), W_OK) != 0 : access(dir.c_str(), W_OK) != 0)
        return "not allowed to write there";
    return std::nullopt;
}

}  // namespace

bool GameApp::checkData() {
    namespace fs = std::filesystem;
    const std::string& dir = rt_->dataDir();
    std::error_code ec;
    if (!fs::is_directory(fs::path(dir) / "scenes", ec)) {
        error_ = "no scenes in " + dir + " (expected " + dir + "/scenes/*.json)";
        return false;
    }
    // The game starts at one scene and falls back to the main menu; without both there is
    // nothing to show. One still on its way (a page's later data) is not missing.
    std::optional<SceneEntry> first = firstScene_ >= 0 ? scenes_.byNumber(firstScene_) : scenes_.byName(opt_.scene);
    Services* services = rt_->platform.services;
    for (const auto& e : {first, scenes_.byNumber(kMainMenu)}) {
        if (!e || e->file.empty()) continue;
        if (services && !services->dataArrived(rt_->dataPath(e->file))) continue;
        if (!fs::is_regular_file(rt_->dataPath(e->file), ec)) {
            error_ = "no scene file " + rt_->dataPath(e->file) + " in " + dir;
            return false;
        }
    }
    return true;
}

bool GameApp::begin() {
    if (!error_.empty()) return false;
    for (const auto* list : {&opt_.shots, &opt_.dumps})
        for (const TimedFile& f : *list)
            if (auto why = unwritable(f.file)) {
                error_ = std::string(list == &opt_.shots ? "cannot write the shot " : "cannot write the dump ") + f.file +
                         ": " + *why;
                writeFailed_ = true;
                return false;
            }
    if (opt_.scene.empty()) {
        firstScene_ = kBootScreen;
        rt_->loadScene(kBootScreen);
    } else if (opt_.scene.find_first_not_of("0123456789") == std::string::npos) {
        int n = std::stoi(opt_.scene);
        firstScene_ = n;
        if (!scenes_.byNumber(n)) {
            error_ = "no scene number " + opt_.scene;
            return false;
        }
        rt_->loadScene(n);
    } else {
        if (!scenes_.byName(opt_.scene)) {
            error_ = "no scene named \"" + opt_.scene + "\"";
            return false;
        }
        rt_->loadScene(opt_.scene);
    }
    if (!checkData()) return false;
    rt_->loadNow();
    if (!rt_->hasScene()) {
        error_ = "cannot load the first scene or the main menu from " + rt_->dataDir();
        return false;
    }
    return true;
}

bool GameApp::writeDump(const std::string& file) {
    std::ofstream out(file);
    if (out) out << dumpState(*rt_).dump(1) << '\n';
    if (!out || !out.flush()) {
        rt_->log.error("cannot write the dump " + file);
        writeFailed_ = true;
        return false;
    }
    return true;
}

// The renderer writes a shot when the frame ends; whether it did shows on the disk.
void GameApp::takeShot(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto before = fs::exists(file, ec) ? fs::last_write_time(file, ec) : fs::file_time_type::min();
    Renderer* r = rt_->platform.renderer;
    bool asked = r && r->screenshot(file);
    if (asked) rt_->render();
    bool written = asked && fs::exists(file, ec) && fs::file_size(file, ec) > 0 && fs::last_write_time(file, ec) != before;
    if (!written) {
        rt_->log.error("cannot write the shot " + file);
        writeFailed_ = true;
    }
}

// Shots go by the run's own clock, so one can catch a full-screen ad that holds the game
// still; dumps record the game's state and go by game time.
void GameApp::takeShots() {
    for (size_t i = 0; i < opt_.shots.size(); ++i) {
        if (shotDone_[i] || !opt_.shots[i].at || elapsed_ + 1e-9 < *opt_.shots[i].at) continue;
        shotDone_[i] = true;
        takeShot(opt_.shots[i].file);
    }
}

void GameApp::writeTimedDumps() {
    for (size_t i = 0; i < opt_.dumps.size(); ++i) {
        if (dumpDone_[i] || !opt_.dumps[i].at || rt_->time() + 1e-9 < *opt_.dumps[i].at) continue;
        dumpDone_[i] = true;
        writeDump(opt_.dumps[i].file);
    }
}

bool GameApp::step(double dt, InputFrame in, bool quitRequested) {
    if (quitRequested || in.quit) return false;
    elapsed_ += dt;
    // A blocking overlay (a full-screen ad) holds the game still, as on a phone: only it
    // sees the input, and the game thread does nothing but hand over the SDKs' callbacks.
    Overlay* top = nullptr;
    for (Overlay* o : rt_->overlays)
        if (o->blocking()) top = o;
    if (top) {
        if (opt_.autoplay) closer_.feed(*top, rt_->view(), dt, in);
        top->update(dt, in, rt_->view());
        rt_->runHandedOverWork();
        takeShots();
        // A screen nobody answers (a headless run without the bot) would hold a timed run
        // for ever.
        held_ += dt;
        if (opt_.seconds && held_ >= kLongestHold) {
            rt_->log.error("the run ended while the ad network's screen held the game");
            return false;
        }
        return true;
    }
    if (opt_.autoplay) bot_.feed(*rt_, in);
    if (monkey_) monkey_->feed(*rt_, in);
    script_.feed(*rt_, in);
    held_ = 0;
    rt_->frame(dt, in);
    // Data that breaks in the middle of play leaves a parent the screen that says so.
    if (!rt_->hasScene() && !rt_->showingDamagedData()) {
        error_ = "no scene could be loaded from " + rt_->dataDir() + "; the game cannot go on";
        return false;
    }
    takeShots();
    writeTimedDumps();
    countLaps();
    if (opt_.laps && lapsDone_ >= opt_.laps) return false;
    if (opt_.seconds && rt_->time() + 1e-9 >= *opt_.seconds) return false;
    return true;
}

// A lap is one story played to its end buttons: it counts when Scene 9's replay button
// becomes armed. A button just loaded is taken as armed until the scene's start has
// disarmed it, so each visit counts once, when the story really gets there. Each lap is
// logged with what it cost, so a long run shows whether anything grows from one story to
// the next.
void GameApp::countLaps() {
    if (!opt_.laps) return;
    GameObject* replay = rt_->sceneNumber() == kScene9 ? rt_->world.find("replay") : nullptr;
    auto* tap = replay ? replay->get<TapButton>() : nullptr;
    if (replay && replay->handle() != lapButton_) {
        lapButton_ = replay->handle();
        endButtonsArmed_ = true;
        return;
    }
    bool armed = tap && tap->enabled;
    bool arrived = armed && !endButtonsArmed_;
    endButtonsArmed_ = armed;
    if (arrived) {
        ++lapsDone_;
        char line[160];
        std::snprintf(line, sizeof line, "lap %d at the end buttons: game %.3f s, run %.3f s, resident %ld kB", lapsDone_,
                      rt_->time(), wallSeconds() - wallStart_, residentKb());
        rt_->log.info(line);
    }
}

// A shot or timed dump the run never reached is a failure, not a file of another moment: a
// dump written at exit in its place would pass for the state at its time.
void GameApp::finish() {
    for (size_t i = 0; i < opt_.dumps.size(); ++i) {
        if (dumpDone_[i]) continue;
        if (!opt_.dumps[i].at) {
            writeDump(opt_.dumps[i].file);
            continue;
        }
        char when[96];
        std::snprintf(when, sizeof when, " was not written: the run ended at game time %.3f s first", rt_->time());
        rt_->log.error("dump " + opt_.dumps[i].file + "@" + formatSeconds(*opt_.dumps[i].at) + when);
        writeFailed_ = true;
    }
    for (size_t i = 0; i < opt_.shots.size(); ++i) {
        if (shotDone_[i]) continue;
        char when[96];
        std::snprintf(when, sizeof when, " was not taken: the run ended at %.3f s first", elapsed_);
        const std::optional<double>& at = opt_.shots[i].at;
        rt_->log.error("shot " + opt_.shots[i].file + (at ? "@" + formatSeconds(*at) : "") + when);
        writeFailed_ = true;
    }
    if (logFile_) logFile_.flush();
}

}  // namespace dy
