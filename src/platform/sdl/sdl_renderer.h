#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/platform.h"
#include "runtime/texture_eviction.h"
#include "svg_rasteriser.h"
#include "tiled_texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace dy {

struct SdlOptions {
    bool headless = false;  // offscreen video driver, no audio device
    // With headless: draw through OpenGL on the offscreen driver, as a shown window does,
    // rather than in software on the game thread (benchmarks of what a player's frame costs).
    bool offscreenGl = false;
    int width = 1280, height = 720;
    std::string fontPath;
    std::string title = "Duckyard";
    // Textures past this are let go, least recently drawn first, among those neither drawn
    // lately nor asked for by the coming scene. 0: a budget that follows the output size.
    size_t textureBudget = 0;
    // A picture not ready when first drawn is rasterised there and then, so every frame
    // shows everything: what a recorded run needs, its shots the same every time. Off, a
    // window never stalls on a picture: the picture is prepared off the game thread and
    // shows a few frames later (at another size it is held at, if any, meanwhile).
    bool waitForPictures = true;
};

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(const SdlOptions& o);
    ~SdlRenderer() override;
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    // Where a fault the game goes on without is told (a picture that cannot be read, once
    // each), as one line on the game thread; stderr until set.
    using Report = std::function<void(const std::string& line)>;
    void reportProblemsTo(Report report) { report_ = std::move(report); }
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
    // The most the textures ever held at once, a picture going up counted whole from its
    // first tile: what the budget must bound, however fast an upload happens to be.
    size_t peakTextureBytes() const { return peakTextureBytes_; }
    bool resident(TextureId id) const override;
    void prefetch(const std::vector<ImageRequest>& images) override;
    void hold(const std::vector<ImageRequest>& images) override;
    SDL_Window* window() const { return window_; }
    size_t textureBudget() const;
    // What the game thread spent on pictures since the last call: the figures a long frame
    // is explained by.
    struct PictureWork {
        int rasterised = 0;  // on the game thread, because no worker had them ready
        double rasteriseMs = 0;
        int uploaded = 0;
        double uploadMs = 0;
        std::vector<std::string> missed;  // keys rasterised on the game thread
        std::vector<std::string> late;    // keys drawn before they were ready (a window: shown late)
    };
    PictureWork takePictureWork();  // what was noted since the last call (a bounded number of keys)

private:
    struct Texture {
        TiledTexture picture;  // empty once let go; ids are never given out again
        std::string key;       // empty for text
        size_t bytes = 0;
        uint64_t lastDrawn = 0;
        bool wanted = false;  // prepared for the coming scene and not drawn yet
        bool kept = false;    // held for the whole run
    };
    TextureInfo upload(const std::string& key, SDL_Surface* s, bool wanted);
    TextureInfo adopt(const std::string& key, TiledTexture picture, bool wanted);
    void uploadFinished();
    void finishPartial();
    void queueMissing();
    std::vector<ImageRequest> withinBudget(const std::vector<ImageRequest>& images) const;
    static EvictionCandidate candidate(const Texture& t, TextureId id);
    void evictOverBudget(size_t incoming = 0);
    size_t inFlightBytes() const;
    void leaveRoom();
    static void noteKey(std::vector<std::string>& notes, const std::string& key);
    void release(TextureId id);
    static std::string imageKey(const std::string& path, int w, int h);
    TextureInfo standIn(const std::string& path) const;
    void noteFailure(const std::string& path, const std::string& why);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Texture> textures_;
    std::unordered_map<std::string, TextureInfo> imageCache_;
    std::map<std::string, TextureInfo> textCache_;
    std::map<int, _TTF_Font*> fonts_;
    std::string fontPath_;
    std::vector<std::string> shots_;
    std::string error_;
    Report report_;
    std::map<std::string, bool> failed_;
    size_t textureBytes_ = 0;
    size_t peakTextureBytes_ = 0;
    size_t budget_ = 0;
    bool waitForPictures_ = true;
    int tileSide_ = TiledTexture::kSide;
    uint64_t frame_ = 0;
    PictureWork work_;
    // A big picture goes up a band of rows at a time, over as many frames as it takes; it is
    // not found in the cache until the last row is in.
    struct Partial {
        std::string key;
        SDL_Surface* surface = nullptr;  // null: no picture in hand
        TiledTexture picture;
        size_t released = 0;  // bytes of its pixels given back to the system (surface_pages.h)
    };
    Partial partial_;
    std::vector<ImageRequest> keptPictures_, comingPictures_;
    std::unordered_set<std::string> keptKeys_;
    std::unique_ptr<SvgRasteriser> rasteriser_;  // started by the first prefetch
};

}  // namespace dy
