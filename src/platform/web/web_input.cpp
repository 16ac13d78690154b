#include "web_input.h"

#include <emscripten/emscripten.h>

#include <vector>

namespace {
std::vector<dy::PointerEvent> pending;
bool backPending = false;
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void dy_web_pointer(int action, float x, float y) {
    if (action < 0 || action > 2) return;
    pending.push_back({static_cast<dy::PointerAction>(action), x, y});
}

EMSCRIPTEN_KEEPALIVE void dy_web_back() { backPending = true; }
}

namespace dy {

void WebInput::poll(InputFrame& out) {
    for (const PointerEvent& e : pending) out.pointer.push_back(e);
    pending.clear();
    out.backReleased = out.backReleased || backPending;
    backPending = false;
}

}  // namespace dy
