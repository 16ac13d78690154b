#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;
struct Mix_Chunk;

namespace dy {

struct SdlOptions {
    bool headless = false;  // offscreen video driver, no audio device
    int width = 1280, height = 720;
    std::string fontPath;
    std::string title = "Duckyard";
};

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(const SdlOptions& o);
    ~SdlRenderer() override;
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const override;
    int height() const override;
    TextureInfo loadImage(const std::string& path, int w, int h) override;
    TextureInfo text(const std::string& text, int heightPx) override;
    void begin(Color clear) override;
    void drawQuad(TextureId tex, const Vertex v[4], Color tint) override;
    void fillRect(float x, float y, float w, float h, Color c) override;
    void end() override;
    bool screenshot(const std::string& path) override;  // saves the next finished frame
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    std::map<std::string, TextureInfo> imageCache_;
    std::map<std::string, TextureInfo> textCache_;
    std::map<int, _TTF_Font*> fonts_;
    std::string fontPath_;
    std::vector<std::string> shots_;
    std::string error_;
    std::map<std::string, bool> failed_;
};

class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    bool ok() const { return open_; }
    ClipId load(const std::string& path) override;
    VoiceId play(ClipId clip, bool loop, float volume) override;
    void stop(VoiceId v) override;
    bool playing(VoiceId v) const override;

private:
    bool open_ = false;
    std::vector<Mix_Chunk*> chunks_;
    std::map<std::string, ClipId> byPath_;
    std::vector<uint32_t> generation_;
};

class SdlInput : public Input {
public:
    explicit SdlInput(SdlRenderer& r) : renderer_(r) {}
    void poll(InputFrame& out) override;

private:
    SdlRenderer& renderer_;
    bool mouseDown_ = false;
    long long finger_ = -1;
};

class SdlServices : public Services {
public:
    SdlServices(bool headless, bool online, std::string package, std::function<void(const std::string&)> note);
    void lockLandscapeLeft() override;
    void setFullscreen(bool on) override;
    void setCursorVisible(bool on) override;
    void quit() override { quit_ = true; }
    void openUrl(const std::string& url) override;
    std::string packageId() const override { return package_; }
    bool internetReachable() const override { return online_; }
    double realTime() const override;
    bool quitRequested() const { return quit_; }

private:
    bool headless_, online_, quit_ = false, locked_ = false;
    std::string package_;
    std::function<void(const std::string&)> note_;
};

}  // namespace dy
