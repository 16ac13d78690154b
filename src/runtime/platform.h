#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "math.h"

namespace dy {

// The only ways the runtime reaches the machine. SDL serves them in the game; tests and
// benchmarks use the headless versions.

using TextureId = int32_t;  // negative: none
using ClipId = int32_t;
using VoiceId = int32_t;

struct TextureInfo {
    TextureId id = -1;
    int w = 0, h = 0;  // pixels
    // The picture asked for is still being prepared: this is the same picture at another
    // size, or nothing (id -1). Ask again next frame.
    bool provisional = false;
};

struct ImageRequest {
    std::string path;
    int w = 0, h = 0;  // pixels, as loadImage would be asked
    bool later = false;  // hidden when the scene starts: prepared only if memory allows
};

struct Vertex {
    Vec2 pos;  // screen pixels
    Vec2 uv;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual int width() const = 0;  // output size in pixels
    virtual int height() const = 0;
    // Rasterises an image at the given pixel size (SVG) or loads it as is (PNG).
    virtual TextureInfo loadImage(const std::string& path, int wPx, int hPx) = 0;
    virtual TextureInfo text(const std::string& text, int heightPx) = 0;  // white; tinted when drawn
    virtual void begin(Color clear) = 0;
    virtual void drawQuad(TextureId tex, const Vertex v[4], Color tint) = 0;
    virtual void fillRect(float x, float y, float w, float h, Color c) = 0;  // letterbox bars, ad boxes
    virtual void end() = 0;
    virtual bool screenshot(const std::string& path) = 0;
    virtual bool draws() const { return true; }  // false: skip building the draw list
    virtual size_t textureBytes() const { return 0; }  // what the textures held now cost
    // False once a texture has been let go to stay within memory: ask loadImage again.
    virtual bool resident(TextureId id) const { return id >= 0; }
    // Pictures the coming scene will draw, what its first frame shows first; a renderer may
    // prepare them off the game thread so that loadImage finds them ready, those marked
    // `later` only as its memory allows. Replaces what an earlier call asked for.
    virtual void prefetch(const std::vector<ImageRequest>& /*images*/) {}
    // Pictures to hold for the rest of the run (the screen every change of scene passes
    // through): prepared like a prefetch, and never let go to stay within memory.
    virtual void hold(const std::vector<ImageRequest>& /*images*/) {}
};

class Audio {
public:
    virtual ~Audio() = default;
    virtual ClipId load(const std::string& path) = 0;
    virtual VoiceId play(ClipId clip, bool loop, float volume) = 0;
    virtual void stop(VoiceId v) = 0;
    virtual bool playing(VoiceId v) const = 0;
    virtual void advance(double /*gameDt*/) {}
    // Undoes one load: the sound that asked for the clip is gone (with its scene, mostly).
    // A clip nobody has loaded any more may be let go once nothing plays it; a later load
    // may then hand out the same id for another clip.
    virtual void release(ClipId /*clip*/) {}
    // Holds every voice where it is (true) and lets them go on (false), while something
    // that is not the game covers it.
    virtual void hold(bool /*held*/) {}
};

enum class PointerAction : uint8_t { down, move, up };
struct PointerEvent {
    PointerAction action;
    float x, y;          // screen pixels, or world units when inWorld
    bool inWorld = false;  // scripted input and the story bot speak in world units
};

struct InputFrame {
    std::vector<PointerEvent> pointer;
    bool backReleased = false;
    bool quit = false;
};

class Input {
public:
    virtual ~Input() = default;
    virtual void poll(InputFrame& out) = 0;
};

class Services {
public:
    virtual ~Services() = default;
    virtual void lockLandscapeLeft() = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual void setCursorVisible(bool on) = 0;  // a drag ends by showing the pointer again
    virtual void quit() = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual std::string packageId() const = 0;
    virtual bool internetReachable() const = 0;
    virtual double realTime() const = 0;  // seconds
    // Whether a data file (as the runtime opens it) is there yet. A page fetches most of its
    // data while the first scenes play; everywhere else it is all there from the start.
    virtual bool dataArrived(const std::string& path) const = 0;
};

struct Platform {
    Renderer* renderer = nullptr;
    Audio* audio = nullptr;
    Input* input = nullptr;
    Services* services = nullptr;
};

}  // namespace dy
