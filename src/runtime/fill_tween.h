#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "easing.h"
#include "handle.h"

namespace dy {

class Runtime;

// The second tween facility: a UI image's fill amount, with an ease. It finishes the way
// the other tweens do, through a step of the controller on its owner's object, and only
// while the component that started it is still there.
class FillTweens {
public:
    explicit FillTweens(Runtime& rt) : rt_(rt) {}
    void start(ObjectHandle image, float from, float to, float seconds, Ease e, ComponentHandle<> owner,
               std::string step);
    void advance(double dt);
    void dropFor(const std::function<bool(ObjectHandle)>& doomed);
    size_t count() const { return fills_.size(); }

private:
    struct Fill {
        ObjectHandle image;
        float from, to;
        double duration, elapsed = 0;
        Ease ease;
        ComponentHandle<> owner;
        std::string step;
        uint64_t bornFrame;
    };
    Runtime& rt_;
    std::vector<Fill> fills_;
};

}  // namespace dy
