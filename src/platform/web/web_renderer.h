#pragma once
#include <cstdint>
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
    explicit WebRenderer(const char* canvasSelector = "#canvas");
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
    bool screenshot(const std::string&) override { return false; }  // the browser takes them
    size_t textureCount() const { return textures_.size() - freed_; }
    double textureBytes() const { return textureBytes_; }  // what the live textures hold, at 4 bytes a pixel

private:
    void push(uint32_t gl, const Vertex v[4], Color tint);
    void flush();
    TextureId keep(uint32_t gl, int w, int h);
    intptr_t context_ = 0;
    uint32_t program_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    int locPos_ = -1, locUv_ = -1, locColor_ = -1, locScreen_ = -1;
    int w_ = 1, h_ = 1;
    std::vector<uint32_t> textures_;  // TextureId -> GL texture; 0 once freed
    std::vector<double> sizes_;       // TextureId -> bytes
    double textureBytes_ = 0;
    size_t freed_ = 0;
    std::map<std::string, TextureInfo> imageCache_;
    std::map<std::string, TextureInfo> textCache_;
    std::vector<float> batch_;
    uint32_t batchTex_ = 0;
    std::string error_;
    static constexpr int kMaxQuads = 4096;
};

}  // namespace dy
