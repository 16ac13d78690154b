#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace dy {

// Rasterises pictures into surfaces on a thread of its own, so that a scene's pictures can
// be ready before the scene needs them. Surfaces only: textures belong to the game thread.
class SvgRasteriser {
public:
    struct Done {
        std::string key;
        SDL_Surface* surface;  // null: the picture could not be read
        std::string error;     // why not, then
    };
    SvgRasteriser();
    ~SvgRasteriser();
    SvgRasteriser(const SvgRasteriser&) = delete;
    SvgRasteriser& operator=(const SvgRasteriser&) = delete;

    // Queues these in place of the jobs not started yet; results not taken and work in hand
    // are kept when asked for again, and dropped otherwise.
    struct Job {
        std::string key, path;
        int w, h;
        bool now = false;    // drawn already: begun whatever the room (see setRoom)
        bool later = false;  // shown later than the scene's start: begun only with room
        size_t bytes() const { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4; }  // as a surface
    };
    void replace(std::vector<Job> jobs);
    // Wanted now (`now` is set): first in line, unless it is in hand or finished already.
    void request(Job job);
    // Results finished so far, oldest first; the caller owns the surfaces.
    std::vector<Done> takeFinished(size_t most);
    // Whether the key is queued or being rasterised now. The worker begins a picture only
    // once the one before it has been taken.
    bool pending(const std::string& key) const;
    // Waits until the key is no longer being worked on and hands its result, if any, with
    // why it could not be read when it could not.
    bool waitFor(const std::string& key, SDL_Surface*& out, std::string& error);

    // Null when the picture cannot be read, with why in `error` (SDL keeps its own message
    // per thread, so it is taken where the picture was tried).
    static SDL_Surface* rasterise(const std::string& path, int w, int h, std::string& error);
    static SDL_Surface* rasterise(const std::string& path, int w, int h) {
        std::string ignored;
        return rasterise(path, w, h, ignored);
    }
    // The pixel format the tiles are made in (SDL_PIXELFORMAT_ARGB8888), which the
    // renderers take as it is.
    static constexpr uint32_t kTextureFormat = 0x16362004u;
    // The surface in a layout a TiledTexture fills from (that format, or an SVG's own with
    // red and blue the other way round): this one, or a converted copy with this one
    // freed. On the game thread only: SDL's conversion shares state among all surfaces, and
    // reading a surface's format on the worker reads that shared state too.
    static SDL_Surface* uploadable(SDL_Surface* s);

    // What the worker holds now: its finished surfaces not yet taken and the picture in
    // hand, by the size asked for. Part of the pictures' memory as much as the textures.
    size_t bytesInHand() const;
    // The memory budget's room beside the textures that must stay, for the worker to begin
    // a picture asked for ahead: it needs room for twice its size, as surface and texture
    // while it goes up. Without the room, one for the scene's start is begun still once
    // the game thread has nothing on its way in (`idle`), one shown later not at all. One
    // asked for by request() is begun whatever the room, as it is on screen already.
    // Unlimited until told.
    static constexpr size_t kAlways = ~size_t{0};
    void setRoom(size_t bytes, bool idle);

private:
    void run();
    mutable std::mutex m_;
    std::condition_variable wake_, finished_;
    std::deque<Job> queue_;
    std::string working_;  // key of the job in hand; empty when idle
    size_t workingBytes_ = 0;
    size_t room_ = kAlways;
    bool idle_ = true;
    std::deque<Done> done_;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace dy
