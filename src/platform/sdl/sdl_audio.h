#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/platform.h"

struct Mix_Chunk;

namespace dy {

// Clips are decoded whole into the device's format, so each is held only while a sound of
// the scenes on screen (or a persistent one) has loaded it.
class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    bool ok() const { return open_; }
    ClipId load(const std::string& path) override;
    VoiceId play(ClipId clip, bool loop, float volume) override;
    void stop(VoiceId v) override;
    bool playing(VoiceId v) const override;
    void advance(double gameDt) override;
    void release(ClipId clip) override;
    void hold(bool held) override;
    size_t clipsHeld() const;  // decoded clips in memory now

private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;  // null: the slot is free for the next clip loaded
        std::string path;
        int users = 0;  // loads not yet released
    };
    bool chunkPlaying(const Mix_Chunk* c) const;
    bool open_ = false;
    std::vector<Clip> clips_;
    std::map<std::string, ClipId> byPath_;
    std::vector<uint32_t> generation_;
    int unused_ = 0;  // clips held that nobody has loaded any more
};

}  // namespace dy
