/*
 * Turns SDL mouse, touch and key events into an InputFrame, remembering a held press between
 * polls.
 */
#pragma once
#include "runtime/platform.h"

namespace dy {

class SdlRenderer;

class SdlInput : public Input {
public:
    explicit SdlInput(SdlRenderer& r) : renderer_(r) {}
    void poll(InputFrame& out) override;

private:
    SdlRenderer& renderer_;
    bool mouseDown_ = false;
    long long finger_ = -1;
};

}  // namespace dy
