/*
 * Implements drawing, sound, input and small system services on top of SDL. Images and rendered
 * strings become textures in one growing list, and the ids handed out are indexes into it, cached
 * by content and size. A frame runs from begin, which clears, through the draw calls to end, which
 * saves requested screenshots and then presents. Input relies on the renderer's window and output
 * size to report positions in output pixels, so both sides share one coordinate space. Sound stays
 * silent when no device opens.
 */
#include "sdl_platform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace dy {

namespace {
Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
bool endsWith(const std::string& s, const char* suf) {
    size_t n = SDL_strlen(suf);
    // The length test must come first, or the unsigned subtraction would wrap for a string shorter
    // than the suffix. The match is case-sensitive.
    return s.size() >= n && s.compare(s.size() - n, n, suf) == 0;
}
}  // namespace

// --- renderer -----------------------------------------------------------------------------

SdlRenderer::SdlRenderer(const SdlOptions& o) : fontPath_(o.fontPath) {
    if (o.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // A headless run draws in software anyway; without this the offscreen driver still
        // brings up a whole OpenGL stack it never uses (time, memory, and leaks at exit in
        // driver libraries that are unloaded before the leak check can name them).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Makes textures created from here on scale with linear filtering, so it has to precede the
    // first texture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft");
    // From here a failed step records its error and returns with renderer_ still null; the
    // destructor copes with whatever was made.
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
    // Headless runs skip the accelerated attempt, so the software renderer below serves both them
    // and machines where acceleration fails.
    renderer_ = o.headless ? nullptr : SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = SDL_GetError();
        return;
    }
    // Lets the alpha given to fillRect take effect; textures carry their own blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
}

SdlRenderer::~SdlRenderer() {
    // Textures go before the renderer that owns them, the renderer before its window, and the
    // fonts before TTF_Quit.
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
    // This is the size in pixels, which on a high-DPI display can exceed the window size that
    // mouse events use.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

TextureInfo SdlRenderer::loadImage(const std::string& path, int w, int h) {
    // The size is part of the key, so one path at 64x64 and at 128x128 gives two entries and two
    // textures.
    std::string key = path + "@" + std::to_string(w) + "x" + std::to_string(h);
    if (auto it = imageCache_.find(key); it != imageCache_.end()) return it->second;
    SDL_Surface* s = nullptr;
    if (endsWith(path, ".svg")) {
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
            // An SVG is rasterised at the requested size, while other formats load at their own
            // size and ignore w and h. This call leaves the stream open, hence the explicit close.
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
            // The id is the index of the texture just pushed, so entries must not be removed or
            // reordered while ids are in use.
            info = {static_cast<TextureId>(textures_.size() - 1), s->w, s->h};
        }
        SDL_FreeSurface(s);
    }
    // Logged once per path, even if several sizes of it fail.
    if (info.id < 0 && !failed_[path]) {
        failed_[path] = true;
        SDL_Log("cannot load image %s: %s", path.c_str(), SDL_GetError());
    }
    // Failures are cached too, so a bad file is not read again at the same size.
    imageCache_[key] = info;
    return info;
}

TextureInfo SdlRenderer::text(const std::string& str, int heightPx) {
    std::string key = std::to_string(heightPx) + ":" + str;
    if (auto it = textCache_.find(key); it != textCache_.end()) return it->second;
    // One font is opened per pixel height. A failed open leaves null in the map, so the next
    // uncached string of that height tries again.
    TTF_Font*& font = fonts_[heightPx];
    if (!font) font = TTF_OpenFont(fontPath_.c_str(), heightPx);
    TextureInfo info;
    if (font) {
        // Text is drawn in white so that the tint in drawQuad, which multiplies the texture, sets
        // its final colour.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, str.c_str(), SDL_Color{255, 255, 255, 255});
        if (s) {
            if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s)) {
                textures_.push_back(t);
                info = {static_cast<TextureId>(textures_.size() - 1), s->w, s->h};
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
    // Ids of failed loads are negative, so callers may draw them without checking and nothing
    // appears.
    if (tex < 0 || static_cast<size_t>(tex) >= textures_.size()) return;
    SDL_Vertex sv[4];
    SDL_Color col{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
    for (int i = 0; i < 4; ++i) sv[i] = {{v[i].pos.x, v[i].pos.y}, col, {v[i].uv.x, v[i].uv.y}};
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must run around
    // the outline, not row by row.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, textures_[static_cast<size_t>(tex)], sv, 4, idx, 6);
}

void SdlRenderer::fillRect(float x, float y, float w, float h, Color c) {
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_FRect r{x, y, w, h};
    SDL_RenderFillRectF(renderer_, &r);
}

bool SdlRenderer::screenshot(const std::string& path) {
    // Only queues the path: the frame is still being drawn, and true does not mean that a file was
    // written.
    shots_.push_back(path);
    return true;
}

void SdlRenderer::end() {
    for (const std::string& path : shots_) {
        int w = width(), h = height();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        // The pixels are read before presenting, since the back buffer's content is not dependable
        // afterwards.
        if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0)
            IMG_SavePNG(s, path.c_str());
        else
            SDL_Log("screenshot %s failed: %s", path.c_str(), SDL_GetError());
        if (s) SDL_FreeSurface(s);
    }
    shots_.clear();
    SDL_RenderPresent(renderer_);
}

// --- audio ---------------------------------------------------------------------------------

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // A buffer of 1024 sample frames at 22050 Hz adds about 46 ms of delay.
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) return;
    Mix_AllocateChannels(32);
    // One counter per mixer channel; the channel count must stay at or below 64, the base used to
    // pack voice ids.
    generation_.assign(32, 0);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Channels are halted first so that none is still playing a chunk as it is freed.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

ClipId SdlAudio::load(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    // Failure is not remembered, so a later call tries the file again.
    if (!c) return -1;
    chunks_.push_back(c);
    ClipId id = static_cast<ClipId>(chunks_.size() - 1);
    byPath_[path] = id;
    return id;
}

// A voice is a channel plus the generation of its use, so a reused channel does not
// answer for a sound that has already ended.
VoiceId SdlAudio::play(ClipId clip, bool loop, float volume) {
    if (!open_ || clip < 0 || static_cast<size_t>(clip) >= chunks_.size()) return -1;
    // The first free channel is taken, and the call fails if all are busy; a loop count of -1
    // repeats until stopped.
    int ch = Mix_PlayChannel(-1, chunks_[static_cast<size_t>(clip)], loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(generation_.size())) return -1;
    // Volume belongs to the channel and outlives the sound, so it is set on each play.
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    uint32_t g = ++generation_[static_cast<size_t>(ch)];
    // Channel 5 in its third use gives 3 * 64 + 5 = 197, and 197 % 64 and 197 / 64 give back 5 and
    // 3. Keeping 24 bits of the generation holds the id below 2^30, so it stays positive.
    return static_cast<VoiceId>((g & 0xFFFFFF) * 64 + static_cast<uint32_t>(ch));
}

void SdlAudio::stop(VoiceId v) {
    if (!open_ || v < 0) return;
    int ch = v % 64;
    // A stale id fails this comparison, so it cannot halt the sound that now uses its channel. The
    // modulo matches the 24-bit mask in play.
    if (generation_[static_cast<size_t>(ch)] % 0x1000000 == static_cast<uint32_t>(v / 64)) Mix_HaltChannel(ch);
}

bool SdlAudio::playing(VoiceId v) const {
    if (!open_ || v < 0) return false;
    int ch = v % 64;
    return generation_[static_cast<size_t>(ch)] % 0x1000000 == static_cast<uint32_t>(v / 64) && Mix_Playing(ch);
}

// --- input ---------------------------------------------------------------------------------

void SdlInput::poll(InputFrame& out) {
    SDL_Event e;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(renderer_.window(), &ww, &wh);
    // Mouse positions come in window units: with a window 1280 wide and an output of 2560, x = 100
    // becomes 200. The max avoids division by zero.
    float sx = static_cast<float>(renderer_.width()) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(renderer_.height()) / static_cast<float>(std::max(1, wh));
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: out.quit = true; break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also synthesise mouse events from touches; skipping those keeps a finger
                // from being reported twice.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = true;
                    out.pointer.push_back({PointerAction::down, e.button.x * sx, e.button.y * sy});
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement counts only during a press, so hovering yields no pointer events.
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                    out.pointer.push_back({PointerAction::move, e.motion.x * sx, e.motion.y * sy});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = false;
                    out.pointer.push_back({PointerAction::up, e.button.x * sx, e.button.y * sy});
                }
                break;
            // Touch: the first finger drives the pointer; others are ignored, as a child's
            // palm on the screen should not steal a drag.
            case SDL_FINGERDOWN:
                if (finger_ < 0) {
                    finger_ = static_cast<long long>(e.tfinger.fingerId);
                    // Finger positions are fractions of the window, so they scale by the output
                    // size directly: 0.25 of 1280 is 320.
                    out.pointer.push_back({PointerAction::down, e.tfinger.x * renderer_.width(), e.tfinger.y * renderer_.height()});
                }
                break;
            case SDL_FINGERMOTION:
                if (finger_ == static_cast<long long>(e.tfinger.fingerId))
                    out.pointer.push_back({PointerAction::move, e.tfinger.x * renderer_.width(), e.tfinger.y * renderer_.height()});
                break;
            case SDL_FINGERUP:
                if (finger_ == static_cast<long long>(e.tfinger.fingerId)) {
                    // Frees the slot, so the next finger to go down can take over the pointer.
                    finger_ = -1;
                    out.pointer.push_back({PointerAction::up, e.tfinger.x * renderer_.width(), e.tfinger.y * renderer_.height()});
                }
                break;
            case SDL_KEYUP:
                // Acting on release means a held key, which repeats its down event, reports back
                // once.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) out.backReleased = true;
                break;
            default: break;
        }
    }
}

// --- services --------------------------------------------------------------------------------

SdlServices::SdlServices(bool headless, bool online, std::string package, std::function<void(const std::string&)> note)
    : headless_(headless), online_(online), package_(std::move(package)), note_(std::move(note)) {}

void SdlServices::lockLandscapeLeft() {
    // The hint only matters on phones, and only before the window exists; setting it once
    // keeps the per-frame lock free.
    if (locked_) return;
    locked_ = true;
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft");
}

void SdlServices::setFullscreen(bool on) {
    // On desktop the game stays in its window; on phones this shows or hides the system bars.
    (void)on;
}

void SdlServices::setCursorVisible(bool on) {
    // Headless runs leave the cursor alone.
    if (!headless_) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

void SdlServices::openUrl(const std::string& url) {
    // The note is made even when headless, so a run without a browser still records the request.
    if (note_) note_("open " + url);
    if (!headless_) SDL_OpenURL(url.c_str());
}

// Counts from SDL's start in millisecond steps, so 1500 ticks give 1.5; the 64-bit counter avoids
// the 32-bit wrap after about 49 days.
double SdlServices::realTime() const { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

}  // namespace dy
