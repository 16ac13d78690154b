#pragma once
#include "platform.h"
#include "view.h"

namespace dy {

// Something drawn over the whole game that may hold it still: a full-screen ad, a consent
// dialog. While blocking, the game gets no frames and no input; the overlay gets both.
class Overlay {
public:
    virtual ~Overlay() = default;
    virtual bool blocking() const = 0;
    virtual void update(double realDt, const InputFrame& in, const View& view) = 0;
    virtual void draw(Renderer& r, const View& view) = 0;
};

}  // namespace dy
