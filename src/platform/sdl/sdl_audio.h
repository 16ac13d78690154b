#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/platform.h"

struct Mix_Chunk;

namespace dy {

class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    bool ok() const { return open_; }
    ClipId load(const std::string& path) override;
    VoiceId play(ClipId clip, bool loop, float volume) override;
    void stop(VoiceId v) override;
    bool playing(VoiceId v) const override;

private:
    bool open_ = false;
    std::vector<Mix_Chunk*> chunks_;
    std::map<std::string, ClipId> byPath_;
    std::vector<uint32_t> generation_;
};

}  // namespace dy
