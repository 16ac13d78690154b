#include "sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace dy {

namespace {
Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
bool endsWith(const std::string& s, const char* suf) {
    size_t n = SDL_strlen(suf);
    return s.size() >= n && s.compare(s.size() - n, n, suf) == 0;
}
}  // namespace

SdlRenderer::SdlRenderer(const SdlOptions& o) : fontPath_(o.fontPath) {
    if (o.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // A headless run draws in software anyway; without this the offscreen driver still
        // brings up a whole OpenGL stack it never uses (time, memory, and leaks at exit in
        // driver libraries that are unloaded before the leak check can name them).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = SDL_GetError();
        return;
    }
    Uint32 flags = o.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    renderer_ = o.headless ? nullptr : SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = SDL_GetError();
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
}

SdlRenderer::~SdlRenderer() {
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [s, f] : fonts_) TTF_CloseFont(f);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    TTF_Quit();
    IMG_Quit();
}

int SdlRenderer::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

TextureInfo SdlRenderer::loadImage(const std::string& path, int w, int h) {
    std::string key = path + "@" + std::to_string(w) + "x" + std::to_string(h);
    if (auto it = imageCache_.find(key); it != imageCache_.end()) return it->second;
    SDL_Surface* s = nullptr;
    if (endsWith(path, ".svg")) {
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
            s = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
        }
    } else {
        s = IMG_Load(path.c_str());
    }
    TextureInfo info;
    if (s) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            textures_.push_back(t);
            info = {static_cast<TextureId>(textures_.size() - 1), s->w, s->h};
            textureBytes_ += static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
        }
        SDL_FreeSurface(s);
    }
    if (info.id < 0 && !failed_[path]) {
        failed_[path] = true;
        SDL_Log("cannot load image %s: %s", path.c_str(), SDL_GetError());
    }
    imageCache_[key] = info;
    return info;
}

TextureInfo SdlRenderer::text(const std::string& str, int heightPx) {
    std::string key = std::to_string(heightPx) + ":" + str;
    if (auto it = textCache_.find(key); it != textCache_.end()) return it->second;
    TTF_Font*& font = fonts_[heightPx];
    if (!font) font = TTF_OpenFont(fontPath_.c_str(), heightPx);
    TextureInfo info;
    if (font) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, str.c_str(), SDL_Color{255, 255, 255, 255});
        if (s) {
            if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s)) {
                textures_.push_back(t);
                info = {static_cast<TextureId>(textures_.size() - 1), s->w, s->h};
                textureBytes_ += static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
            }
            SDL_FreeSurface(s);
        }
    }
    if (textCache_.size() > 512) textCache_.clear();  // readouts that change every frame must not pile up
    textCache_[key] = info;
    return info;
}

void SdlRenderer::begin(Color c) {
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::drawQuad(TextureId tex, const Vertex v[4], Color tint) {
    if (tex < 0 || static_cast<size_t>(tex) >= textures_.size()) return;
    SDL_Vertex sv[4];
    SDL_Color col{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
    for (int i = 0; i < 4; ++i) sv[i] = {{v[i].pos.x, v[i].pos.y}, col, {v[i].uv.x, v[i].uv.y}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, textures_[static_cast<size_t>(tex)], sv, 4, idx, 6);
}

void SdlRenderer::fillRect(float x, float y, float w, float h, Color c) {
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_FRect r{x, y, w, h};
    SDL_RenderFillRectF(renderer_, &r);
}

bool SdlRenderer::screenshot(const std::string& path) {
    shots_.push_back(path);
    return true;
}

void SdlRenderer::end() {
    for (const std::string& path : shots_) {
        int w = width(), h = height();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0)
            IMG_SavePNG(s, path.c_str());
        else
            SDL_Log("screenshot %s failed: %s", path.c_str(), SDL_GetError());
        if (s) SDL_FreeSurface(s);
    }
    shots_.clear();
    SDL_RenderPresent(renderer_);
}

}  // namespace dy
