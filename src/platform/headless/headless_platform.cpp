/*
 * Reads the length of a sound from its WAV header and lets NullAudio count voices down by it
 * without a device. play() gives a voice the full length of its clip, and advance() takes off the
 * time passed and removes the voice once nothing is left.
 */
#include "headless_platform.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace dy {

double wavSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return 0;
    uint32_t byteRate = 0;
    for (;;) {
        char id[4];
        uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return 0;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) return 0;
            std::memcpy(&byteRate, fmt + 8, 4);
            // Skips what a longer fmt chunk holds beyond the 16 bytes read, plus the pad byte that
            // follows an odd size: 18 skips 2.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            // 88200 bytes at 44100 bytes a second give 2 seconds. Data met before any fmt chunk
            // counts as unreadable.
            return byteRate ? static_cast<double>(size) / byteRate : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
}

ClipId NullAudio::load(const std::string& path) {
    // Every scene load asks again for the clips it uses; one entry per file, as a device keeps.
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].first == path) return static_cast<ClipId>(i);
    double s = wavSeconds(path);
    // A failed file is not remembered, so the next load reads it again.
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
