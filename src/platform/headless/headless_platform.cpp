#include "headless_platform.h"

#include "mp3_length.h"

namespace dy {

ClipId NullAudio::load(const std::string& path) {
    // Every scene load asks again for the clips it uses; one entry per file, as a device keeps.
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].first == path) return static_cast<ClipId>(i);
    double s = mp3FileSeconds(path);
    if (s <= 0) return -1;
    clips_.push_back({path, s});
    return static_cast<ClipId>(clips_.size() - 1);
}

VoiceId NullAudio::play(ClipId clip, bool loop, float) {
    if (clip < 0 || static_cast<size_t>(clip) >= clips_.size()) return -1;
    if (recordPlays_) played.push_back(clips_[static_cast<size_t>(clip)].first);
    VoiceId id = next_++;
    voices_[id] = {clips_[static_cast<size_t>(clip)].second, loop, true};
    return id;
}

void NullAudio::stop(VoiceId v) { voices_.erase(v); }

bool NullAudio::playing(VoiceId v) const {
    auto it = voices_.find(v);
    return it != voices_.end() && it->second.on;
}

void NullAudio::advance(double dt) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.loop) v.left -= dt;
        // erase() returns the next voice, which keeps the loop valid. Looping voices stay until
        // stop().
        if (!v.loop && v.left <= 0) it = voices_.erase(it);
        else ++it;
    }
}

}  // namespace dy
