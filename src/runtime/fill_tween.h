#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "easing.h"
#include "handle.h"

namespace dy {

class World;

// The second tween facility: a UI image's fill amount, with an ease and a callback.
class FillTweens {
public:
    FillTweens(World& w, const uint64_t& frame) : world_(w), frame_(frame) {}
    void start(ObjectHandle image, float from, float to, float seconds, Ease e, std::function<void()> done);
    void advance(double dt);
    void dropFor(const std::function<bool(ObjectHandle)>& doomed);
    size_t count() const { return fills_.size(); }

private:
    struct Fill {
        ObjectHandle image;
        float from, to;
        double duration, elapsed = 0;
        Ease ease;
        std::function<void()> done;
        uint64_t bornFrame;
    };
    World& world_;
    std::vector<Fill> fills_;
    const uint64_t& frame_;
};

}  // namespace dy
