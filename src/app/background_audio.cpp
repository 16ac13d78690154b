#include "background_audio.h"

namespace dy {

BackgroundAudio::BackgroundAudio(Opener open, std::unique_ptr<Audio> fallback)
    : fallback_(std::move(fallback)), opening_([this, open = std::move(open)] { device_ = open(); }) {}

BackgroundAudio::~BackgroundAudio() {
    if (opening_.joinable()) opening_.join();
}

// Only the game thread calls in, so the wait needs no lock of its own.
Audio& BackgroundAudio::settled() const {
    if (!chosen_) {
        if (opening_.joinable()) opening_.join();
        chosen_ = device_ ? device_.get() : fallback_.get();
    }
    return *chosen_;
}

}  // namespace dy
