#pragma once
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "runtime/platform.h"

namespace dy {

// Opening a sound device (a driver, a sound server) can take tens of milliseconds, and the
// boot screen plays no sound: the device is opened on a thread of its own while the first
// frames are drawn. The first call that needs a device waits for the opening; a device that
// cannot be opened leaves the fallback (silent, but with the clips' lengths) in its place.
class BackgroundAudio : public Audio {
public:
    using Opener = std::function<std::unique_ptr<Audio>()>;  // null: no device
    BackgroundAudio(Opener open, std::unique_ptr<Audio> fallback);
    ~BackgroundAudio() override;
    BackgroundAudio(const BackgroundAudio&) = delete;
    BackgroundAudio& operator=(const BackgroundAudio&) = delete;

    ClipId load(const std::string& path) override { return settled().load(path); }
    VoiceId play(ClipId clip, bool loop, float volume) override { return settled().play(clip, loop, volume); }
    void stop(VoiceId v) override { settled().stop(v); }
    bool playing(VoiceId v) const override { return settled().playing(v); }
    // Every frame asks for this: until something has played there is nothing to advance,
    // so it does not wait for the device.
    void advance(double dt) override {
        if (chosen_) chosen_->advance(dt);
    }

private:
    Audio& settled() const;

    std::unique_ptr<Audio> device_;  // written by the opening thread, read once it has ended
    std::unique_ptr<Audio> fallback_;
    mutable Audio* chosen_ = nullptr;
    mutable std::thread opening_;  // last: starts once everything above exists
};

}  // namespace dy
