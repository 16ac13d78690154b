#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/platform.h"

namespace dy {

// No window and no device: draws nothing, keeps time for sounds from their files'
// lengths (so "is playing" means the same as on a phone) and records what the game asks
// of the system.
class NullRenderer : public Renderer {
public:
    int width() const override { return 960; }
    int height() const override { return 540; }
    TextureInfo loadImage(const std::string&, int w, int h) override { return {0, w, h}; }
    TextureInfo text(const std::string& t, int h) override { return {0, static_cast<int>(t.size()) * h / 2, h}; }
    void begin(Color) override {}
    void drawQuad(TextureId, const Vertex*, Color) override { ++quads; }
    void fillRect(float, float, float, float, Color) override {}
    void end() override {}
    bool screenshot(const std::string&) override { return false; }
    bool draws() const override { return drawing; }
    bool drawing = false;
    long quads = 0;
};

class NullAudio : public Audio {
public:
    // A game run plays for hours and keeps no record; tests read what was played.
    explicit NullAudio(bool recordPlays = true) : recordPlays_(recordPlays) {}
    ClipId load(const std::string& path) override;
    VoiceId play(ClipId clip, bool loop, float volume) override;
    void stop(VoiceId v) override;
    bool playing(VoiceId v) const override;
    void advance(double dt) override;
    std::vector<std::string> played;  // clip paths in order of play, when recording

private:
    struct Voice {
        double left;
        bool loop;
        bool on;
    };
    std::vector<std::pair<std::string, double>> clips_;  // path, seconds; each path once
    bool recordPlays_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

class NullServices : public Services {
public:
    void lockLandscapeLeft() override { ++orientationLocks; }
    void setFullscreen(bool on) override { fullscreen = on; }
    void setCursorVisible(bool on) override { cursorVisible = on, ++cursorShows; }
    void quit() override { quitRequested = true; }
    void openUrl(const std::string& url) override { opened.push_back(url); }
    std::string packageId() const override { return package; }
    bool internetReachable() const override { return online; }
    double realTime() const override { return clock ? *clock : 0; }
    bool dataArrived(const std::string& path) const override { return !notArrived.count(path); }

    bool online = true;
    std::set<std::string> notArrived;  // data files still on their way (tests of a page's late data)
    bool fullscreen = true;
    bool cursorVisible = true;
    long cursorShows = 0;
    bool quitRequested = false;
    long orientationLocks = 0;
    std::vector<std::string> opened;
    std::string package = "com.duckyard.game";
    const double* clock = nullptr;  // real time follows this when set (tests)
};

}  // namespace dy
