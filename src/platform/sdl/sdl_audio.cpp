#include "sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

namespace dy {

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) return;
    Mix_AllocateChannels(32);
    generation_.assign(32, 0);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

ClipId SdlAudio::load(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) return -1;
    chunks_.push_back(c);
    ClipId id = static_cast<ClipId>(chunks_.size() - 1);
    byPath_[path] = id;
    return id;
}

// A voice is a channel plus the generation of its use, so a reused channel does not
// answer for a sound that has already ended.
VoiceId SdlAudio::play(ClipId clip, bool loop, float volume) {
    if (!open_ || clip < 0 || static_cast<size_t>(clip) >= chunks_.size()) return -1;
    int ch = Mix_PlayChannel(-1, chunks_[static_cast<size_t>(clip)], loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(generation_.size())) return -1;
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    uint32_t g = ++generation_[static_cast<size_t>(ch)];
    return static_cast<VoiceId>((g & 0xFFFFFF) * 64 + static_cast<uint32_t>(ch));
}

void SdlAudio::stop(VoiceId v) {
    if (!open_ || v < 0) return;
    int ch = v % 64;
    // A machine loop cut mid-wave clicks; a short fade ends it as a motor winds down. The
    // channel stays busy for those few milliseconds, so it is not handed to a new sound.
    if (generation_[static_cast<size_t>(ch)] % 0x1000000 == static_cast<uint32_t>(v / 64)) Mix_FadeOutChannel(ch, 60);
}

bool SdlAudio::playing(VoiceId v) const {
    if (!open_ || v < 0) return false;
    int ch = v % 64;
    return generation_[static_cast<size_t>(ch)] % 0x1000000 == static_cast<uint32_t>(v / 64) && Mix_Playing(ch);
}

}  // namespace dy
