#include "web_audio.h"

#include "web_js.h"

namespace dy {

ClipId WebAudio::load(const std::string& path) { return dy_audio_load(path.c_str()); }

VoiceId WebAudio::play(ClipId clip, bool loop, float volume) {
    if (clip < 0) return -1;
    return dy_audio_play(clip, loop ? 1 : 0, volume);
}

void WebAudio::stop(VoiceId v) {
    if (v >= 0) dy_audio_stop(v);
}

bool WebAudio::playing(VoiceId v) const { return v >= 0 && dy_audio_playing(v) != 0; }

void WebAudio::hold(bool held) { dy_audio_hold(held ? 1 : 0); }

}  // namespace dy
