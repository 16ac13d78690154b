#include "sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

namespace dy {

namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Where there is no sound card, alsa-lib prints eight lines of its own as SDL tries it, before
// the game can say it plays silently; why the device failed reaches that line through SDL
// anyway. So its printer is replaced by one that prints nothing, in the library SDL loads
// (by name, so the game links to no ALSA of its own). Choosing another SDL driver instead
// would leave a machine with ALSA alone without sound.
void quietenAlsa() {
    static void* alsa = SDL_LoadObject("libasound.so.2");  // kept loaded: SDL finds it so, handler set
    if (!alsa) return;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    if (auto set = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler")))
        set(ignoreAlsaError);
}

}  // namespace

SdlAudio::SdlAudio() {
    quietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) return;
    Mix_AllocateChannels(32);
    generation_.assign(32, 0);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Clip& c : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
}

ClipId SdlAudio::load(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) {
        Clip& c = clips_[static_cast<size_t>(it->second)];
        if (c.users++ == 0) --unused_;
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return -1;
    auto slot = std::find_if(clips_.begin(), clips_.end(), [](const Clip& c) { return !c.chunk; });
    if (slot == clips_.end()) slot = clips_.insert(slot, Clip{});
    *slot = {chunk, path, 1};
    auto id = static_cast<ClipId>(slot - clips_.begin());
    byPath_[path] = id;
    return id;
}

void SdlAudio::release(ClipId clip) {
    if (clip < 0 || static_cast<size_t>(clip) >= clips_.size()) return;
    Clip& c = clips_[static_cast<size_t>(clip)];
    if (c.chunk && c.users > 0 && --c.users == 0) ++unused_;
}

bool SdlAudio::chunkPlaying(const Mix_Chunk* chunk) const {
    for (int ch = 0; ch < static_cast<int>(generation_.size()); ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
    return false;
}

// A clip nobody loads any more goes once its last voice (a fade included) has ended: freed
// while it plays, SDL_mixer would cut it off.
void SdlAudio::advance(double) {
    if (!unused_) return;
    for (Clip& c : clips_) {
        if (!c.chunk || c.users > 0 || chunkPlaying(c.chunk)) continue;
        Mix_FreeChunk(c.chunk);
        byPath_.erase(c.path);
        c = {};
        --unused_;
    }
}

size_t SdlAudio::clipsHeld() const {
    return static_cast<size_t>(std::count_if(clips_.begin(), clips_.end(), [](const Clip& c) { return c.chunk; }));
}

// A voice is a channel plus the generation of its use, so a reused channel does not
// answer for a sound that has already ended.
VoiceId SdlAudio::play(ClipId clip, bool loop, float volume) {
    if (!open_ || clip < 0) return -1;
    Mix_Chunk* chunk = static_cast<size_t>(clip) < clips_.size() ? clips_[static_cast<size_t>(clip)].chunk : nullptr;
    if (!chunk) return -1;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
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
    // A silent channel has nothing to fade, and SDL_mixer will not fade one: it is halted.
    if (generation_[static_cast<size_t>(ch)] % 0x1000000 != static_cast<uint32_t>(v / 64)) return;
    if (Mix_Volume(ch, -1) == 0) Mix_HaltChannel(ch);
    else Mix_FadeOutChannel(ch, 60);
}

bool SdlAudio::playing(VoiceId v) const {
    if (!open_ || v < 0) return false;
    int ch = v % 64;
    return generation_[static_cast<size_t>(ch)] % 0x1000000 == static_cast<uint32_t>(v / 64) && Mix_Playing(ch);
}

void SdlAudio::hold(bool held) {
    if (!open_) return;
    if (held)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace dy
