#pragma once
#include <optional>
#include <string_view>

namespace dy {

// Robert Penner's easing curves under their usual names.
enum class Ease : uint8_t {
    linear,
    easeInQuad, easeOutQuad, easeInOutQuad,
    easeInCubic, easeOutCubic, easeInOutCubic,
    easeInQuart, easeOutQuart, easeInOutQuart,
    easeInQuint, easeOutQuint, easeInOutQuint,
    easeInSine, easeOutSine, easeInOutSine,
    easeInExpo, easeOutExpo, easeInOutExpo,
    easeInCirc, easeOutCirc, easeInOutCirc,
    easeInBack, easeOutBack, easeInOutBack,
    easeInElastic, easeOutElastic, easeInOutElastic,
    easeInBounce, easeOutBounce, easeInOutBounce,
};

float ease(Ease e, float p);
std::optional<Ease> easeByName(std::string_view name);
std::string_view easeName(Ease e);

}  // namespace dy
