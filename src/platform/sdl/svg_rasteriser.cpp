#include "svg_rasteriser.h"

#include <string_view>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <unordered_set>

#include "runtime/data_limits.h"

namespace dy {

namespace {
// A PNG's pixel size from its header, so a small file that unpacks to gigabytes is refused
// before it is decoded.
bool pngTooLarge(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    Uint8 h[24] = {};
    size_t got = SDL_RWread(rw, h, 1, sizeof h);
    SDL_RWclose(rw);
    if (got != sizeof h || SDL_memcmp(h + 1, "PNG", 3) != 0 || SDL_memcmp(h + 12, "IHDR", 4) != 0) return false;
    auto be = [&](int at) { return (Uint32(h[at]) << 24) | (Uint32(h[at + 1]) << 16) | (Uint32(h[at + 2]) << 8) | h[at + 3]; };
    const auto side = static_cast<Uint32>(limits::kImageSide);
    return be(16) > side || be(20) > side;
}
}  // namespace

SvgRasteriser::SvgRasteriser()
    : thread_([this] {
          run();
          // SDL keeps a failed call's message per thread and frees it only for threads of
          // its own making: this one lets go of it itself.
          SDL_TLSCleanup();
      }) {}

SvgRasteriser::~SvgRasteriser() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
    for (Done& d : done_)
        if (d.surface) SDL_FreeSurface(d.surface);
}

SDL_Surface* SvgRasteriser::rasterise(const std::string& path, int w, int h, std::string& error) {
    const int side = limits::kTextureSide;
    const std::string most = std::to_string(side) + " x " + std::to_string(side) + " pixels";
    auto failed = [&](std::string why) -> SDL_Surface* {
        error = why.empty() ? "not a picture that can be read" : std::move(why);
        return nullptr;
    };
    if (w > side || h > side) return failed("asked for at more than " + most);
    SDL_ClearError();
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".svg") != 0) {
        if (pngTooLarge(path)) return failed("a PNG of more than " + most);
        SDL_Surface* s = IMG_Load(path.c_str());
        if (!s) return failed(IMG_GetError());
        if (s->w > side || s->h > side) {
            SDL_FreeSurface(s);
            return failed("a picture of more than " + most);
        }
        return s;
    }
    size_t size = 0;
    void* text = SDL_LoadFile(path.c_str(), &size);
    if (!text) return failed(SDL_GetError());
    // SDL_image keeps (and loses) what it parsed of a document with no size of its own; such
    // a document draws nothing anyway, so it is refused before it gets there.
    std::string_view doc(static_cast<const char*>(text), size);
    size_t tag = doc.find("<svg");
    std::string_view open = tag == doc.npos ? std::string_view{} : doc.substr(tag, doc.find('>', tag) - tag);
    if (open.find("viewBox") == open.npos && open.find("width") == open.npos) {
        SDL_free(text);
        return failed("not an SVG picture with a size");
    }
    SDL_RWops* rw = SDL_RWFromConstMem(text, static_cast<int>(size));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_free(text);
    return s ? s : failed(IMG_GetError());
}

static_assert(SvgRasteriser::kTextureFormat == SDL_PIXELFORMAT_ARGB8888);

SDL_Surface* SvgRasteriser::uploadable(SDL_Surface* s) {
    if (!s || s->format->format == kTextureFormat || s->format->format == SDL_PIXELFORMAT_ABGR8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, kTextureFormat, 0);
    SDL_FreeSurface(s);
    return c;
}

void SvgRasteriser::replace(std::vector<Job> jobs) {
    std::vector<SDL_Surface*> stale;
    {
        std::lock_guard<std::mutex> lock(m_);
        std::unordered_set<std::string> asked;
        for (const Job& j : jobs) asked.insert(j.key);
        // What is finished or in hand and still asked for stays; the rest of the old work goes.
        std::unordered_set<std::string> have;
        if (!working_.empty()) have.insert(working_);
        std::deque<Done> keep;
        for (Done& d : done_) {
            if (asked.count(d.key) && have.insert(d.key).second) keep.push_back(std::move(d));
            else stale.push_back(d.surface);
        }
        done_ = std::move(keep);
        queue_.clear();
        for (Job& j : jobs)
            if (!have.count(j.key)) queue_.push_back(std::move(j));
    }
    for (SDL_Surface* s : stale)
        if (s) SDL_FreeSurface(s);
    wake_.notify_one();
}

void SvgRasteriser::request(Job job) {
    {
        std::lock_guard<std::mutex> lock(m_);
        if (working_ == job.key) return;
        for (const Done& d : done_)
            if (d.key == job.key) return;
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if (it->key == job.key) {
                queue_.erase(it);
                break;
            }
        job.now = true;
        queue_.push_front(std::move(job));
    }
    wake_.notify_one();
}

size_t SvgRasteriser::bytesInHand() const {
    std::lock_guard<std::mutex> lock(m_);
    size_t n = workingBytes_;
    for (const Done& d : done_)
        if (d.surface) n += static_cast<size_t>(d.surface->pitch) * static_cast<size_t>(d.surface->h);
    return n;
}

void SvgRasteriser::setRoom(size_t bytes, bool idle) {
    {
        std::lock_guard<std::mutex> lock(m_);
        if (room_ == bytes && idle_ == idle) return;
        room_ = bytes;
        idle_ = idle;
    }
    wake_.notify_one();
}

std::vector<SvgRasteriser::Done> SvgRasteriser::takeFinished(size_t most) {
    std::vector<Done> out;
    {
        std::lock_guard<std::mutex> lock(m_);
        while (!done_.empty() && out.size() < most) {
            out.push_back(std::move(done_.front()));
            done_.pop_front();
        }
    }
    if (!out.empty()) wake_.notify_one();
    return out;
}

bool SvgRasteriser::pending(const std::string& key) const {
    std::lock_guard<std::mutex> lock(m_);
    if (working_ == key) return true;
    for (const Job& j : queue_)
        if (j.key == key) return true;
    return false;
}

bool SvgRasteriser::waitFor(const std::string& key, SDL_Surface*& out, std::string& error) {
    std::unique_lock<std::mutex> lock(m_);
    // Not started yet: the game thread does it itself rather than wait behind the others.
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
        if (it->key == key) {
            queue_.erase(it);
            return false;
        }
    finished_.wait(lock, [&] { return working_ != key; });
    for (auto it = done_.begin(); it != done_.end(); ++it)
        if (it->key == key) {
            out = it->surface;
            error = std::move(it->error);
            done_.erase(it);
            lock.unlock();
            wake_.notify_one();
            return true;
        }
    return false;
}

void SvgRasteriser::run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        // The game thread uploads one picture at a time, a couple of milliseconds a frame:
        // running ahead of it would only hold a scene's pictures twice, as surfaces and as
        // textures. One finished picture waiting keeps both threads busy.
        wake_.wait(lock, [&] {
            if (stop_) return true;
            if (queue_.empty() || !done_.empty()) return false;
            const Job& next = queue_.front();
            return next.now || room_ == kAlways || 2 * next.bytes() <= room_ || (idle_ && !next.later);
        });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        working_ = job.key;
        workingBytes_ = job.bytes();
        lock.unlock();
        std::string error;
        SDL_Surface* s = rasterise(job.path, job.w, job.h, error);
        lock.lock();
        working_.clear();
        workingBytes_ = 0;
        done_.push_back({std::move(job.key), s, std::move(error)});
        finished_.notify_all();
    }
}

}  // namespace dy
