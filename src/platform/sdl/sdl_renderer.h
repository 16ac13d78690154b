#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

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
    size_t textureBytes() const override { return textureBytes_; }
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
    size_t textureBytes_ = 0;
    std::map<std::string, bool> failed_;
};

}  // namespace dy
