#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <map>
#include <string>
#include <vector>

#include "runtime/platform.h"

namespace dy {

// Draws through WebGL on the page's canvas: every quad of a frame goes into one vertex
// buffer, drawn in runs that share a texture. The pictures are rasterised by the browser at
// the size the view asks for, as SDL_image does on the desktop.
class WebRenderer : public Renderer {
public:
    // `textureBudgetMB`: past this the textures not drawn lately are let go (the rule the
    // desktop keeps too: runtime/texture_eviction.h).
    explicit WebRenderer(const char* canvasSelector = "#canvas", double textureBudgetMB = 192);
    // A picture that cannot be drawn is said here, once (at any size), as one line.
    using Report = std::function<void(const std::string& line)>;
    void reportProblemsTo(Report report) { report_ = std::move(report); }
    ~WebRenderer() override;
    bool ok() const { return program_ != 0; }
    const std::string& error() const { return error_; }
    int width() const override;
    int height() const override;
    TextureInfo loadImage(const std::string& path, int w, int h) override;
    TextureInfo text(const std::string& text, int heightPx) override;
    void begin(Color clear) override;
    void drawQuad(TextureId tex, const Vertex v[4], Color tint) override;
    void fillRect(float x, float y, float w, float h, Color c) override;
    void end() override;
    void prefetch(const std::vector<ImageRequest>& images) override;
    void hold(const std::vector<ImageRequest>& images) override;
    bool screenshot(const std::string&) override { return false; }  // the browser takes them
    size_t textureCount() const { return textures_.size() - freed_; }
    size_t textureBytes() const override { return textureBytes_; }  // what the live textures hold, at 4 bytes a pixel

private:
    // Where a texture's picture comes from, so one let go to save memory can be made again
    // when it is next drawn: its id stays good for whoever holds it.
    struct Source {
        bool isText = false;
        std::string what;  // data path, or the text
        int w = 0, h = 0;  // as asked: pixels wide and high (a picture), pixel height (a text)
    };
    void push(uint32_t gl, const Vertex v[4], Color tint);
    void flush();
    TextureId keep(uint32_t gl, int w, int h, Source src);
    bool restore(TextureId id);
    void evictOverBudget(size_t incoming);
    void freeTexture(size_t i);
    void makeAhead();
    intptr_t context_ = 0;
    uint32_t program_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    int locPos_ = -1, locUv_ = -1, locColor_ = -1, locScreen_ = -1;
    int w_ = 1, h_ = 1;
    std::vector<uint32_t> textures_;  // TextureId -> GL texture; 0 once freed
    std::vector<size_t> sizes_;       // TextureId -> bytes
    std::vector<Source> sources_;     // TextureId -> what it shows
    std::vector<uint64_t> lastUsed_;  // TextureId -> frame it was last drawn in
    std::vector<bool> held_;          // TextureId -> never let go (the loading screen's)
    std::vector<bool> wanted_;        // TextureId -> made ahead for the coming scene, not drawn yet
    // Pictures asked for ahead, made at the start of frames while the screen before the
    // scene that shows them plays: the browser rasterises an SVG on the page's one thread,
    // and a scene's dozen backdrops at once would stall its first frame.
    struct Ahead {
        ImageRequest picture;
        bool hold = false;
    };
    std::deque<Ahead> ahead_;
    static constexpr double kAheadMsPerFrame = 2;
    uint64_t frame_ = 0;
    size_t textureBytes_ = 0;
    size_t freed_ = 0;
    std::map<std::string, TextureInfo> imageCache_;
    std::map<std::string, TextureInfo> textCache_;
    std::vector<float> batch_;
    uint32_t batchTex_ = 0;
    std::string error_;
    Report report_;
    std::set<std::string> reported_;
    static constexpr int kMaxQuads = 4096;
    // A phone's browser may lose the whole context when textures outgrow its memory; past
    // the budget, the pictures not drawn lately go (each scene brings its own, and scale
    // tweens ask for many sizes of one picture).
    size_t budget_;
};

}  // namespace dy
