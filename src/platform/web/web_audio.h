#pragma once
#include "runtime/platform.h"

namespace dy {

// Sound through Web Audio: the page decodes every MP3 of the data before the game starts,
// so loading a clip is a look-up and playing starts at once.
class WebAudio : public Audio {
public:
    ClipId load(const std::string& path) override;
    VoiceId play(ClipId clip, bool loop, float volume) override;
    void stop(VoiceId v) override;
    bool playing(VoiceId v) const override;
    void hold(bool held) override;
};

}  // namespace dy
