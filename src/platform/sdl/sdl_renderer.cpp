#include "sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <utility>

#include "runtime/data_limits.h"
#include "surface_pages.h"

namespace dy {

namespace {
double msSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

SdlRenderer::SdlRenderer(const SdlOptions& o)
    : fontPath_(o.fontPath), budget_(o.textureBudget), waitForPictures_(o.waitForPictures) {
    if (o.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (o.headless && !o.offscreenGl) {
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
    if (!o.headless) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    else if (o.offscreenGl) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = SDL_GetError();
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Drawing in software, a texture costs no more to make than its copy, and the software
    // rasteriser rounds each part of a quad on its own (shifting edges, and leaving a hair
    // between parts): there a picture stays whole.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) tileSide_ = limits::kTextureSide;
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
}

SdlRenderer::~SdlRenderer() {
    rasteriser_.reset();  // its thread goes before the library it calls into
    partial_.picture.destroy();
    if (partial_.surface) SDL_FreeSurface(partial_.surface);
    for (Texture& t : textures_) t.picture.destroy();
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

size_t SdlRenderer::textureBudget() const {
    if (budget_) return budget_;
    // About what two busy scenes draw at once, growing with the pixels of the output.
    constexpr size_t k720 = 28u << 20;
    double pixels = static_cast<double>(width()) * static_cast<double>(height());
    return static_cast<size_t>(static_cast<double>(k720) * std::max(1.0, pixels / (1280.0 * 720.0)));
}

std::string SdlRenderer::imageKey(const std::string& path, int w, int h) {
    return path + "@" + std::to_string(w) + "x" + std::to_string(h);
}

bool SdlRenderer::resident(TextureId id) const {
    return id >= 0 && static_cast<size_t>(id) < textures_.size() && textures_[static_cast<size_t>(id)].picture.complete();
}

// In one go, on the game thread: for what was not prepared ahead.
TextureInfo SdlRenderer::upload(const std::string& key, SDL_Surface* s, bool wanted) {
    s = SvgRasteriser::uploadable(s);
    if (!s) return {};
    Uint64 start = SDL_GetPerformanceCounter();
    TiledTexture picture(s->w, s->h, tileSide_);
    size_t released = 0;
    while (!picture.complete()) {
        if (!picture.step(renderer_, s)) {
            picture.destroy();
            break;
        }
        released = releaseSentRows(s, released, picture.rowsSent());
    }
    SDL_FreeSurface(s);
    work_.uploadMs += msSince(start);
    return adopt(key, std::move(picture), wanted);
}

TextureInfo SdlRenderer::adopt(const std::string& key, TiledTexture picture, bool wanted) {
    ++work_.uploaded;
    if (!picture.complete()) return {};
    size_t bytes = picture.bytes();
    evictOverBudget(bytes);  // what is idle goes before the new one comes, not after the frame
    TextureInfo info{static_cast<TextureId>(textures_.size()), picture.width(), picture.height()};
    textures_.push_back({std::move(picture), key, bytes, frame_, wanted, !key.empty() && keptKeys_.count(key) > 0});
    textureBytes_ += bytes;
    peakTextureBytes_ = std::max(peakTextureBytes_, textureBytes_);
    return info;
}

void SdlRenderer::release(TextureId id) {
    Texture& t = textures_[static_cast<size_t>(id)];
    if (!t.picture.complete()) return;
    t.picture.destroy();
    textureBytes_ -= t.bytes;
    if (!t.key.empty()) {
        auto it = imageCache_.find(t.key);
        if (it != imageCache_.end() && it->second.id == id) imageCache_.erase(it);
    }
}

TextureInfo SdlRenderer::loadImage(const std::string& path, int w, int h) {
    std::string key = imageKey(path, w, h);
    if (auto it = imageCache_.find(key); it != imageCache_.end()) {
        if (it->second.id < 0) return it->second;  // failed before; said so once
        if (resident(it->second.id)) {
            textures_[static_cast<size_t>(it->second.id)].lastDrawn = frame_;
            return it->second;
        }
    }
    if (!waitForPictures_) {
        noteKey(work_.late, key);
        if (!(partial_.surface && partial_.key == key)) {
            if (!rasteriser_) rasteriser_ = std::make_unique<SvgRasteriser>();
            rasteriser_->request({key, path, w, h});
        }
        return standIn(path);
    }
    if (partial_.surface && partial_.key == key) {
        finishPartial();  // half uploaded: the rest now
        if (auto it = imageCache_.find(key); it != imageCache_.end()) return it->second;
    }
    SDL_Surface* s = nullptr;
    std::string why;
    // Asked for ahead and not ready in time: what the worker has begun is taken over.
    if (!(rasteriser_ && rasteriser_->waitFor(key, s, why))) {
        Uint64 start = SDL_GetPerformanceCounter();
        s = SvgRasteriser::rasterise(path, w, h, why);
        ++work_.rasterised;
        work_.rasteriseMs += msSince(start);
        noteKey(work_.missed, key);
    }
    const bool decoded = s != nullptr;
    TextureInfo info = upload(key, s, false);
    if (info.id < 0) noteFailure(path, decoded ? SDL_GetError() : why);
    imageCache_[key] = info;
    return info;
}

// Once a picture, whatever sizes it is asked for at: the game goes on without it.
void SdlRenderer::noteFailure(const std::string& path, const std::string& why) {
    if (failed_[path]) return;
    failed_[path] = true;
    std::string line = "cannot load image " + path + ": " + why;
    if (report_) report_(line);
    else SDL_Log("%s", line.c_str());
}

// The same picture at the biggest size held, to show while the size asked for is made.
TextureInfo SdlRenderer::standIn(const std::string& path) const {
    TextureInfo best;
    const std::string prefix = path + "@";
    for (const auto& [key, info] : imageCache_)
        if (info.id >= 0 && info.h > best.h && key.compare(0, prefix.size(), prefix) == 0 && resident(info.id)) best = info;
    best.provisional = true;
    return best;
}

SdlRenderer::PictureWork SdlRenderer::takePictureWork() { return std::exchange(work_, {}); }

// Only the benchmarks take the notes, so in the game they must stay small: a picture not
// ready in a window is noted every frame until it is.
void SdlRenderer::noteKey(std::vector<std::string>& notes, const std::string& key) {
    constexpr size_t kMostNoted = 64;
    if (notes.size() < kMostNoted) notes.push_back(key);
}

void SdlRenderer::prefetch(const std::vector<ImageRequest>& images) {
    for (Texture& t : textures_) t.wanted = false;
    comingPictures_ = withinBudget(images);
    for (const ImageRequest& r : comingPictures_)
        if (auto it = imageCache_.find(imageKey(r.path, r.w, r.h)); it != imageCache_.end() && resident(it->second.id))
            textures_[static_cast<size_t>(it->second.id)].wanted = true;
    queueMissing();
}

// What the coming scene shows at its start, and as many of the pictures it shows later as
// fit in the budget beside those and the held ones: the rest is made when first drawn, not
// held ahead at the cost of memory over the budget. (What shows at the start is drawn then
// whatever the budget, so it is as well prepared.)
std::vector<ImageRequest> SdlRenderer::withinBudget(const std::vector<ImageRequest>& images) const {
    auto bytes = [](const ImageRequest& r) { return static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4; };
    size_t used = 0;
    for (const ImageRequest& r : keptPictures_) used += bytes(r);
    const size_t budget = textureBudget();
    std::unordered_set<std::string> seen;
    std::vector<ImageRequest> out;
    for (const ImageRequest& r : images) {
        if (!seen.insert(imageKey(r.path, r.w, r.h)).second) continue;
        if (r.later && used + bytes(r) > budget) continue;
        used += bytes(r);
        out.push_back(r);
    }
    return out;
}

void SdlRenderer::hold(const std::vector<ImageRequest>& images) {
    for (const ImageRequest& r : images) {
        std::string key = imageKey(r.path, r.w, r.h);
        if (!keptKeys_.insert(key).second) continue;
        keptPictures_.push_back(r);
        if (auto it = imageCache_.find(key); it != imageCache_.end() && resident(it->second.id))
            textures_[static_cast<size_t>(it->second.id)].kept = true;
    }
    queueMissing();
}

// The worker is given what is neither held nor known to fail: the held pictures first, as
// the screen they belong to comes back first.
void SdlRenderer::queueMissing() {
    std::vector<SvgRasteriser::Job> jobs;
    std::unordered_set<std::string> queued;
    for (const auto* list : {&keptPictures_, &comingPictures_})
        for (const ImageRequest& r : *list) {
            std::string key = imageKey(r.path, r.w, r.h);
            if (auto it = imageCache_.find(key); it != imageCache_.end() && (it->second.id < 0 || resident(it->second.id)))
                continue;
            // A held picture is made ahead whatever its screen shows first: it is kept for good.
            const bool later = list == &comingPictures_ && r.later;
            if (queued.insert(key).second) jobs.push_back({key, r.path, r.w, r.h, false, later});
        }
    if (!rasteriser_) rasteriser_ = std::make_unique<SvgRasteriser>();
    rasteriser_->replace(std::move(jobs));
}

// Uploads what the worker has finished within a slice of each frame, a tile or a band of
// rows at a time, so that no frame pays for many pictures or for the whole of a big one.
void SdlRenderer::uploadFinished() {
    if (!rasteriser_) return;
    constexpr double kSliceMs = 2;
    Uint64 start = SDL_GetPerformanceCounter();
    while (msSince(start) < kSliceMs) {
        if (partial_.surface) {
            Uint64 t0 = SDL_GetPerformanceCounter();
            bool ok = partial_.picture.step(renderer_, partial_.surface);
            peakTextureBytes_ = std::max(peakTextureBytes_, textureBytes_ + partial_.picture.bytes());
            if (ok) partial_.released = releaseSentRows(partial_.surface, partial_.released, partial_.picture.rowsSent());
            work_.uploadMs += msSince(t0);
            if (ok && !partial_.picture.complete()) continue;
            Partial done = std::exchange(partial_, {});
            SDL_FreeSurface(done.surface);
            if (!ok) done.picture.destroy();  // loadImage will try again in one go
            else imageCache_[done.key] = adopt(done.key, std::move(done.picture), true);
            continue;
        }
        auto finished = rasteriser_->takeFinished(1);
        if (finished.empty()) return;
        SvgRasteriser::Done& d = finished.front();
        auto it = imageCache_.find(d.key);
        if (it != imageCache_.end() && (it->second.id < 0 || resident(it->second.id))) {
            if (d.surface) SDL_FreeSurface(d.surface);  // the game thread got there first
            continue;
        }
        if (!d.surface) {
            if (waitForPictures_) continue;  // loadImage will try again and say why
            imageCache_[d.key] = {};         // no try again: it would fail every frame
            noteFailure(d.key.substr(0, d.key.rfind('@')), d.error);
            continue;
        }
        SDL_Surface* surface = SvgRasteriser::uploadable(d.surface);  // a PNG of another layout
        if (!surface) continue;
        partial_ = {std::move(d.key), surface, TiledTexture(surface->w, surface->h, tileSide_)};
        // The idle textures make room before the first tile goes up, not at the frame's
        // end: a picture finished between two frames may go up whole within one.
        evictOverBudget();
    }
}

void SdlRenderer::finishPartial() {
    Uint64 t0 = SDL_GetPerformanceCounter();
    while (partial_.surface && !partial_.picture.complete())
        if (!partial_.picture.step(renderer_, partial_.surface)) break;
    work_.uploadMs += msSince(t0);
    Partial done = std::exchange(partial_, {});
    if (!done.surface) return;
    SDL_FreeSurface(done.surface);
    if (done.picture.complete()) imageCache_[done.key] = adopt(done.key, std::move(done.picture), true);
    else done.picture.destroy();
}

// Pictures on their way in count against the budget with the textures: the worker's
// surfaces, and the picture being uploaded, surface and tiles.
size_t SdlRenderer::inFlightBytes() const {
    size_t n = rasteriser_ ? rasteriser_->bytesInHand() : 0;
    if (partial_.surface)
        n += static_cast<size_t>(partial_.surface->pitch) * static_cast<size_t>(partial_.surface->h) - partial_.released +
             partial_.picture.bytes();
    return n;
}

// The worker begins a picture asked for ahead only while it fits in the budget beside what
// is on its way in and the textures that cannot go (held, asked for by the coming scene, or
// drawn lately); the idle rest is let go at the frame's end to make the room.
void SdlRenderer::leaveRoom() {
    if (!rasteriser_) return;
    size_t used = inFlightBytes();
    for (const Texture& t : textures_)
        if (t.picture.complete() && !evictable(candidate(t, 0), frame_)) used += t.bytes;
    const size_t budget = textureBudget();
    rasteriser_->setRoom(budget > used ? budget - used : 0, !partial_.surface);
}

EvictionCandidate SdlRenderer::candidate(const Texture& t, TextureId id) {
    return {id, t.bytes, t.lastDrawn, t.wanted || t.kept};
}

// What goes is the shared rule's choice (runtime/texture_eviction.h); what is on its way in
// counts as already here, so the room is made before it lands.
void SdlRenderer::evictOverBudget(size_t incoming) {
    std::vector<EvictionCandidate> candidates;
    for (size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i].picture.complete()) candidates.push_back(candidate(textures_[i], static_cast<TextureId>(i)));
    for (TextureId id : texturesToEvict(candidates, {frame_, textureBytes_, incoming + inFlightBytes(), textureBudget()}))
        release(id);
}

TextureInfo SdlRenderer::text(const std::string& str, int heightPx) {
    std::string key = std::to_string(heightPx) + ":" + str;
    if (auto it = textCache_.find(key); it != textCache_.end() && (it->second.id < 0 || resident(it->second.id))) {
        if (it->second.id >= 0) textures_[static_cast<size_t>(it->second.id)].lastDrawn = frame_;
        return it->second;
    }
    TTF_Font*& font = fonts_[heightPx];
    if (!font) font = TTF_OpenFont(fontPath_.c_str(), heightPx);
    TextureInfo info;
    if (font) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, str.c_str(), SDL_Color{255, 255, 255, 255});
        info = upload("", s, false);
    }
    // Readouts that change every frame must not pile up.
    if (textCache_.size() > 512) {
        for (auto& [k, t] : textCache_)
            if (t.id >= 0) release(t.id);
        textCache_.clear();
    }
    textCache_[key] = info;
    return info;
}

void SdlRenderer::begin(Color c) {
    uploadFinished();
    leaveRoom();
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::drawQuad(TextureId tex, const Vertex v[4], Color tint) {
    if (!resident(tex)) return;
    Texture& t = textures_[static_cast<size_t>(tex)];
    t.lastDrawn = frame_;
    t.wanted = false;
    t.picture.draw(renderer_, v, tint);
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
    evictOverBudget();
    ++frame_;
    leaveRoom();
}

}  // namespace dy
