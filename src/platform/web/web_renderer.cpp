#include "web_renderer.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>

#include "runtime/texture_eviction.h"
#include "web_js.h"

namespace dy {

namespace {

const char* kVertexShader = R"(
attribute vec2 pos;
attribute vec2 uv;
attribute vec4 color;
uniform vec2 screen;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 0.0, 1.0);
})";

// The textures hold premultiplied colour (the canvas they come from does); the tint is
// premultiplied on the way in, so the blend is the plain "over".
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D tex;
varying vec2 vUv;
varying vec4 vColor;
void main() { gl_FragColor = texture2D(tex, vUv) * vColor; })";

GLuint compile(GLenum kind, const char* src, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

constexpr int kFloatsPerVertex = 8;  // x y u v r g b a

}  // namespace

WebRenderer::WebRenderer(const char* canvasSelector, double textureBudgetMB)
    : budget_(static_cast<size_t>(std::max(0.0, textureBudgetMB) * 1024 * 1024)) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.alpha = false;  // the letterbox is drawn; nothing shows through
    a.antialias = false;
    a.depth = false;
    a.stencil = false;
    a.premultipliedAlpha = true;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(canvasSelector, &a);
    if (ctx <= 0) {
        error_ = "this browser offers no WebGL";
        return;
    }
    context_ = ctx;
    emscripten_webgl_make_context_current(ctx);
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error_);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error_) : 0;
    if (!fs) return;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &linked);
    if (!linked) {
        error_ = "shader program does not link";
        glDeleteProgram(p);
        return;
    }
    locPos_ = glGetAttribLocation(p, "pos");
    locUv_ = glGetAttribLocation(p, "uv");
    locColor_ = glGetAttribLocation(p, "color");
    locScreen_ = glGetUniformLocation(p, "screen");
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    std::vector<uint16_t> idx;
    idx.reserve(kMaxQuads * 6);
    for (int q = 0; q < kMaxQuads; ++q)
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint16_t>(q * 4 + k));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(), GL_STATIC_DRAW);
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    batch_.reserve(kMaxQuads * 4 * kFloatsPerVertex);
    program_ = p;
}

WebRenderer::~WebRenderer() {
    for (GLuint t : textures_)
        if (t) glDeleteTextures(1, &t);
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (program_) glDeleteProgram(program_);
    if (context_) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

int WebRenderer::width() const {
    int s[2] = {1, 1};
    dy_canvas_size(s);
    return std::max(1, s[0]);
}

int WebRenderer::height() const {
    int s[2] = {1, 1};
    dy_canvas_size(s);
    return std::max(1, s[1]);
}

TextureId WebRenderer::keep(uint32_t gl, int w, int h, Source src) {
    textures_.push_back(gl);
    sizes_.push_back(4 * static_cast<size_t>(w) * static_cast<size_t>(h));
    sources_.push_back(std::move(src));
    lastUsed_.push_back(frame_);
    held_.push_back(false);
    wanted_.push_back(false);
    textureBytes_ += sizes_.back();
    return static_cast<TextureId>(textures_.size() - 1);
}

bool WebRenderer::restore(TextureId id) {
    auto i = static_cast<size_t>(id);
    const Source& src = sources_[i];
    evictOverBudget(sizes_[i]);  // it comes back at the size it had
    int size[2] = {0, 0};
    int gl = src.isText ? dy_text_texture(src.what.c_str(), src.h, size) : dy_image_texture(src.what.c_str(), src.w, src.h, size);
    if (gl <= 0) return false;
    textures_[i] = static_cast<uint32_t>(gl);
    sizes_[i] = 4 * static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]);
    textureBytes_ += sizes_[i];
    --freed_;
    return true;
}

TextureInfo WebRenderer::loadImage(const std::string& path, int w, int h) {
    std::string key = path + "@" + std::to_string(w) + "x" + std::to_string(h);
    if (auto it = imageCache_.find(key); it != imageCache_.end()) {
        // Asked for is as good as drawn: nothing made room for later in this frame takes it.
        if (it->second.id >= 0) lastUsed_[static_cast<size_t>(it->second.id)] = frame_;
        return it->second;
    }
    // An SVG comes at the size asked for (a PNG at its own, known once it is in): the room
    // is made before it lands.
    if (w > 0 && h > 0) evictOverBudget(4 * static_cast<size_t>(w) * static_cast<size_t>(h));
    int size[2] = {0, 0};
    TextureInfo info;
    if (int gl = dy_image_texture(path.c_str(), w, h, size); gl > 0)
        info = {keep(static_cast<uint32_t>(gl), size[0], size[1], {false, path, w, h}), size[0], size[1]};
    else if (report_ && reported_.insert(path).second) {
        char* why = dy_image_problem(path.c_str());
        std::string line = "cannot load image " + path;
        if (why && *why) line += std::string(": ") + why;
        std::free(why);
        report_(line);
    }
    imageCache_[key] = info;
    return info;
}

TextureInfo WebRenderer::text(const std::string& str, int heightPx) {
    std::string key = std::to_string(heightPx) + ":" + str;
    if (auto it = textCache_.find(key); it != textCache_.end()) {
        if (it->second.id >= 0) lastUsed_[static_cast<size_t>(it->second.id)] = frame_;
        return it->second;
    }
    int size[2] = {0, 0};
    TextureInfo info;
    if (int gl = dy_text_texture(str.c_str(), heightPx, size); gl > 0)
        info = {keep(static_cast<uint32_t>(gl), size[0], size[1], {true, str, 0, heightPx}), size[0], size[1]};
    textCache_[key] = info;
    return info;
}

void WebRenderer::freeTexture(size_t i) {
    glDeleteTextures(1, &textures_[i]);
    textures_[i] = 0;
    textureBytes_ -= sizes_[i];
    ++freed_;
}

// The desktop's rule (runtime/texture_eviction.h): nothing drawn in this frame or the last
// goes, so a scene that needs more than the budget keeps what it shows rather than remaking
// it every frame; nor what is held, nor what the coming scene asked for before it is drawn.
void WebRenderer::evictOverBudget(size_t incoming) {
    std::vector<EvictionCandidate> candidates;
    for (size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i]) candidates.push_back({static_cast<TextureId>(i), sizes_[i], lastUsed_[i], held_[i] || wanted_[i]});
    for (TextureId id : texturesToEvict(candidates, {frame_, textureBytes_, incoming, budget_}))
        freeTexture(static_cast<size_t>(id));
}

void WebRenderer::begin(Color c) {
    // Readouts that change every frame must not pile up: past a bound the text textures go,
    // here where no draw of the frame before can still want one.
    if (textCache_.size() > 512) {
        for (auto& [key, info] : textCache_) {
            if (info.id < 0) continue;
            auto i = static_cast<size_t>(info.id);
            if (textures_[i]) freeTexture(i);
            sources_[i] = {};  // a text id is asked for again each frame; this one is done with
        }
        textCache_.clear();
    }
    makeAhead();
    int s[2] = {1, 1};
    dy_canvas_size(s);
    w_ = std::max(1, s[0]);
    h_ = std::max(1, s[1]);
    glViewport(0, 0, w_, h_);
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    glUniform2f(locScreen_, static_cast<float>(w_), static_cast<float>(h_));
    batch_.clear();
    batchTex_ = 0;
}

void WebRenderer::push(uint32_t gl, const Vertex v[4], Color c) {
    if (gl != batchTex_ || batch_.size() >= static_cast<size_t>(kMaxQuads) * 4 * kFloatsPerVertex) flush();
    batchTex_ = gl;
    float a = std::clamp(c.a, 0.f, 1.f);
    float r = std::clamp(c.r, 0.f, 1.f) * a, g = std::clamp(c.g, 0.f, 1.f) * a, b = std::clamp(c.b, 0.f, 1.f) * a;
    for (int i = 0; i < 4; ++i) batch_.insert(batch_.end(), {v[i].pos.x, v[i].pos.y, v[i].uv.x, v[i].uv.y, r, g, b, a});
}

void WebRenderer::drawQuad(TextureId tex, const Vertex v[4], Color tint) {
    if (tex < 0 || static_cast<size_t>(tex) >= textures_.size()) return;
    auto i = static_cast<size_t>(tex);
    if (!textures_[i] && (sources_[i].what.empty() || !restore(tex))) return;
    lastUsed_[i] = frame_;
    wanted_[i] = false;
    push(textures_[i], v, tint);
}

void WebRenderer::fillRect(float x, float y, float w, float h, Color c) {
    const Vertex v[4] = {{{x, y}, {0, 0}}, {{x + w, y}, {1, 0}}, {{x + w, y + h}, {1, 1}}, {{x, y + h}, {0, 1}}};
    push(white_, v, c);
}

void WebRenderer::flush() {
    if (batch_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTex_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(float)), batch_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(static_cast<GLuint>(locPos_));
    glVertexAttribPointer(static_cast<GLuint>(locPos_), 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(static_cast<GLuint>(locUv_));
    glVertexAttribPointer(static_cast<GLuint>(locUv_), 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(static_cast<GLuint>(locColor_));
    glVertexAttribPointer(static_cast<GLuint>(locColor_), 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    GLsizei quads = static_cast<GLsizei>(batch_.size() / (4 * kFloatsPerVertex));
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    batch_.clear();
}

void WebRenderer::end() {
    flush();
    evictOverBudget(0);
    ++frame_;
}

// A new scene coming replaces what the last one asked for; held pictures go first.
void WebRenderer::prefetch(const std::vector<ImageRequest>& images) {
    std::erase_if(ahead_, [](const Ahead& a) { return !a.hold; });
    std::fill(wanted_.begin(), wanted_.end(), false);
    for (const ImageRequest& r : images) ahead_.push_back({r, false});
}

void WebRenderer::hold(const std::vector<ImageRequest>& images) {
    auto at = std::find_if(ahead_.begin(), ahead_.end(), [](const Ahead& a) { return !a.hold; });
    for (const ImageRequest& r : images) at = std::next(ahead_.insert(at, {r, true}));
}

// At least one picture a frame, more while the frame's share of time lasts. What the
// scene hides at its start is made only while it fits in the budget.
void WebRenderer::makeAhead() {
    double start = emscripten_get_now();
    while (!ahead_.empty() && emscripten_get_now() - start < kAheadMsPerFrame) {
        Ahead a = std::move(ahead_.front());
        ahead_.pop_front();
        const ImageRequest& r = a.picture;
        if (r.w <= 0 || r.h <= 0) continue;
        if (!a.hold && r.later && textureBytes_ + 4 * static_cast<size_t>(r.w) * static_cast<size_t>(r.h) > budget_) continue;
        TextureInfo info = loadImage(r.path, r.w, r.h);
        if (info.id < 0) continue;
        (a.hold ? held_ : wanted_)[static_cast<size_t>(info.id)] = true;
    }
}

}  // namespace dy
