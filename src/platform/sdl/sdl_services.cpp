#include "sdl_services.h"

#include <SDL2/SDL.h>

namespace dy {

SdlServices::SdlServices(bool headless, bool online, std::string package, std::function<void(const std::string&)> note)
    : headless_(headless), online_(online), package_(std::move(package)), note_(std::move(note)) {}

void SdlServices::lockLandscapeLeft() {
    // The hint only matters on phones, and only before the window exists; setting it once
    // keeps the per-frame lock free.
    if (locked_) return;
    locked_ = true;
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft");
}

void SdlServices::setFullscreen(bool on) {
    // On desktop the game stays in its window; on phones this shows or hides the system bars.
    (void)on;
}

void SdlServices::setCursorVisible(bool on) {
    if (!headless_) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

void SdlServices::openUrl(const std::string& url) {
    if (note_) note_("open " + url);
    if (!headless_) SDL_OpenURL(url.c_str());
}

double SdlServices::realTime() const { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

}  // namespace dy
