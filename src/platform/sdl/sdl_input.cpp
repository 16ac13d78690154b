/*
 * Drains SDL's event queue into one InputFrame, turning the left mouse button and a single finger
 * into the same down, move and up actions. Positions come out in the renderer's size, whichever
 * device they came from. mouseDown_ and finger_ outlast the call, so a drag can span many frames.
 */
#include "sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "sdl_renderer.h"

namespace dy {

void SdlInput::poll(InputFrame& out) {
    SDL_Event e;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(renderer_.window(), &ww, &wh);
    // Mouse events come in window units, which can differ from the drawing size: a window 800 wide
    // drawn at 1600 gives a factor of 2. The max() avoids dividing by zero.
    float sx = static_cast<float>(renderer_.width()) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(renderer_.height()) / static_cast<float>(std::max(1, wh));
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: out.quit = true; break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also report a touch as a mouse event under this id; without the test one
                // tap would press twice.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = true;
                    out.pointer.push_back({PointerAction::down, e.button.x * sx, e.button.y * sy});
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement without the button down is hovering and is not passed on.
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                    out.pointer.push_back({PointerAction::move, e.motion.x * sx, e.motion.y * sy});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = false;
                    out.pointer.push_back({PointerAction::up, e.button.x * sx, e.button.y * sy});
                }
                break;
            // Touch: the first finger drives the pointer; others are ignored, as a child's
            // palm on the screen should not steal a drag.
            case SDL_FINGERDOWN:
                if (finger_ < 0) {
                    finger_ = static_cast<long long>(e.tfinger.fingerId);
                    // Finger positions run from 0 to 1 across the window, so they are multiplied
                    // by the full size and not by sx and sy.
                    out.pointer.push_back({PointerAction::down, e.tfinger.x * renderer_.width(), e.tfinger.y * renderer_.height()});
                }
                break;
            case SDL_FINGERMOTION:
                if (finger_ == static_cast<long long>(e.tfinger.fingerId))
                    out.pointer.push_back({PointerAction::move, e.tfinger.x * renderer_.width(), e.tfinger.y * renderer_.height()});
                break;
            case SDL_FINGERUP:
                if (finger_ == static_cast<long long>(e.tfinger.fingerId)) {
                    // Frees the pointer for the next finger put down; one already resting on the
                    // screen does not take over.
                    finger_ = -1;
                    out.pointer.push_back({PointerAction::up, e.tfinger.x * renderer_.width(), e.tfinger.y * renderer_.height()});
                }
                break;
            case SDL_KEYUP:
                // SDLK_AC_BACK is the Back button on Android; Escape stands in for it on a
                // keyboard.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) out.backReleased = true;
                break;
            default: break;
        }
    }
}

}  // namespace dy
