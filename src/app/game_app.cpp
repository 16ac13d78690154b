#include "game_app.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <unistd.h>

#include "app/all_components.h"
#include "app/dump.h"
#include "runtime/sprite.h"

namespace dy {

std::string GameApp::defaultDataDir() { return DUCKYARD_DATA_DIR; }

namespace {

// Resident memory of this process in kB, where the system tells it; 0 elsewhere.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

GameApp::GameApp(const Options& o, Platform p) : opt_(o) {
    registerGameComponents(registry_);
    rt_ = std::make_unique<Runtime>(p, o.dataDir.empty() ? defaultDataDir() : o.dataDir, registry_, scenes_, o.seed);
    rt_->log.trace = o.trace;
    bot_.endings = o.endings;
    wallStart_ = wallSeconds();
    ads_ = std::make_unique<SimAdNetwork>(*rt_, o.ads, o.seed);
    AdSdks::installed = &ads_->sdks();
    if (!o.logFile.empty()) {
        logFile_.open(o.logFile);
        if (!logFile_) error_ = "cannot write the log " + o.logFile;
    }
    rt_->log.addSink([this](const LogLine& l) {
        // The last scene's closing line: its end buttons are on their way.
        if (l.text == kLastSceneClosing) endButtonsComing_ = true;
        if (logFile_) logFile_ << Log::format(l) << '\n';
        if (l.level == LogLevel::error) std::cerr << Log::format(l) << '\n';
    });
    shotDone_.assign(o.shots.size(), false);
    dumpDone_.assign(o.dumps.size(), false);
    if (!o.script.empty())
        if (auto err = script_.load(o.script)) error_ = *err;
}

GameApp::~GameApp() {
    // The SDKs stop calling first; the ad manager, which goes with the runtime, may still
    // hold banners and ads of theirs, so the network itself goes last.
    if (AdSdks::installed == &ads_->sdks()) AdSdks::installed = nullptr;
    ads_->core().detach();
    rt_.reset();
    ads_.reset();
}

bool GameApp::begin() {
    if (!error_.empty()) return false;
    if (opt_.scene.empty()) {
        rt_->loadScene(kBootScreen);
    } else if (opt_.scene.find_first_not_of("0123456789") == std::string::npos) {
        int n = std::stoi(opt_.scene);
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
    rt_->loadNow();
    return true;
}

bool GameApp::writeDump(const std::string& file) {
    std::ofstream out(file);
    if (!out) {
        rt_->log.error("cannot write the dump " + file);
        return false;
    }
    out << dumpState(*rt_).dump(1) << '\n';
    return true;
}

// Shots go by the run's own clock, so one can catch a full-screen ad that holds the game
// still; dumps record the game's state and go by game time.
void GameApp::takeShots() {
    for (size_t i = 0; i < opt_.shots.size(); ++i) {
        if (shotDone_[i] || !opt_.shots[i].at || elapsed_ + 1e-9 < *opt_.shots[i].at) continue;
        shotDone_[i] = true;
        if (Renderer* r = rt_->platform.renderer) {
            r->screenshot(opt_.shots[i].file);
            rt_->render();
        }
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
        rt_->mainThread.drain();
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
    script_.feed(*rt_, in);
    held_ = 0;
    rt_->frame(dt, in);
    takeShots();
    writeTimedDumps();
    countLaps();
    if (opt_.laps && lapsDone_ >= opt_.laps) return false;
    if (opt_.seconds && rt_->time() + 1e-9 >= *opt_.seconds) return false;
    return true;
}

// A lap is one story played to its end buttons; each is logged with what it cost, so a long
// run shows whether anything grows from one story to the next.
void GameApp::countLaps() {
    if (!opt_.laps) return;
    if (!endButtonsComing_) return;
    GameObject* replay = rt_->sceneNumber() == kScene9 ? rt_->world.find("replay") : nullptr;
    auto* tap = replay ? replay->get<TapButton>() : nullptr;
    if (tap && tap->enabled) {
        endButtonsComing_ = false;
        ++lapsDone_;
        char line[160];
        std::snprintf(line, sizeof line, "lap %d at the end buttons: game %.3f s, run %.3f s, resident %ld kB", lapsDone_,
                      rt_->time(), wallSeconds() - wallStart_, residentKb());
        rt_->log.info(line);
    }
}

void GameApp::finish() {
    for (size_t i = 0; i < opt_.dumps.size(); ++i)
        if (!dumpDone_[i]) writeDump(opt_.dumps[i].file);
    for (size_t i = 0; i < opt_.shots.size(); ++i)
        if (!shotDone_[i]) rt_->log.error("shot " + opt_.shots[i].file + " was not taken: the run ended first");
    if (logFile_) logFile_.flush();
}

}  // namespace dy
