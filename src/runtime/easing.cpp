#include "easing.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace dy {
namespace {

constexpr float kPi = 3.14159265358979f;

float outBounce(float x) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) { x -= 1.5f / d1; return n1 * x * x + 0.75f; }
    if (x < 2.5f / d1) { x -= 2.25f / d1; return n1 * x * x + 0.9375f; }
    x -= 2.625f / d1;
    return n1 * x * x + 0.984375f;
}

constexpr std::array<std::string_view, 31> kNames = {
    "linear",
    "easeInQuad", "easeOutQuad", "easeInOutQuad",
    "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart",
    "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInSine", "easeOutSine", "easeInOutSine",
    "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc",
    "easeInBack", "easeOutBack", "easeInOutBack",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "easeInBounce", "easeOutBounce", "easeInOutBounce",
};

}  // namespace

float ease(Ease e, float x) {
    using std::pow;
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    const float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
    switch (e) {
        case Ease::linear: return x;
        case Ease::easeInQuad: return x * x;
        case Ease::easeOutQuad: return 1 - (1 - x) * (1 - x);
        case Ease::easeInOutQuad: return x < 0.5f ? 2 * x * x : 1 - pow(-2 * x + 2, 2.f) / 2;
        case Ease::easeInCubic: return x * x * x;
        case Ease::easeOutCubic: return 1 - pow(1 - x, 3.f);
        case Ease::easeInOutCubic: return x < 0.5f ? 4 * x * x * x : 1 - pow(-2 * x + 2, 3.f) / 2;
        case Ease::easeInQuart: return x * x * x * x;
        case Ease::easeOutQuart: return 1 - pow(1 - x, 4.f);
        case Ease::easeInOutQuart: return x < 0.5f ? 8 * x * x * x * x : 1 - pow(-2 * x + 2, 4.f) / 2;
        case Ease::easeInQuint: return x * x * x * x * x;
        case Ease::easeOutQuint: return 1 - pow(1 - x, 5.f);
        case Ease::easeInOutQuint: return x < 0.5f ? 16 * pow(x, 5.f) : 1 - pow(-2 * x + 2, 5.f) / 2;
        case Ease::easeInSine: return 1 - std::cos(x * kPi / 2);
        case Ease::easeOutSine: return std::sin(x * kPi / 2);
        case Ease::easeInOutSine: return -(std::cos(kPi * x) - 1) / 2;
        case Ease::easeInExpo: return x <= 0 ? 0 : pow(2.f, 10 * x - 10);
        case Ease::easeOutExpo: return x >= 1 ? 1 : 1 - pow(2.f, -10 * x);
        case Ease::easeInOutExpo:
            if (x <= 0) return 0;
            if (x >= 1) return 1;
            return x < 0.5f ? pow(2.f, 20 * x - 10) / 2 : (2 - pow(2.f, -20 * x + 10)) / 2;
        case Ease::easeInCirc: return 1 - std::sqrt(1 - x * x);
        case Ease::easeOutCirc: return std::sqrt(1 - (x - 1) * (x - 1));
        case Ease::easeInOutCirc:
            return x < 0.5f ? (1 - std::sqrt(1 - 4 * x * x)) / 2
                            : (std::sqrt(1 - pow(-2 * x + 2, 2.f)) + 1) / 2;
        case Ease::easeInBack: return c3 * x * x * x - c1 * x * x;
        case Ease::easeOutBack: return 1 + c3 * pow(x - 1, 3.f) + c1 * pow(x - 1, 2.f);
        case Ease::easeInOutBack:
            return x < 0.5f ? (pow(2 * x, 2.f) * ((c2 + 1) * 2 * x - c2)) / 2
                            : (pow(2 * x - 2, 2.f) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
        case Ease::easeInElastic:
            if (x <= 0) return 0;
            if (x >= 1) return 1;
            return -pow(2.f, 10 * x - 10) * std::sin((x * 10 - 10.75f) * c4);
        case Ease::easeOutElastic:
            if (x <= 0) return 0;
            if (x >= 1) return 1;
            return pow(2.f, -10 * x) * std::sin((x * 10 - 0.75f) * c4) + 1;
        case Ease::easeInOutElastic:
            if (x <= 0) return 0;
            if (x >= 1) return 1;
            return x < 0.5f ? -(pow(2.f, 20 * x - 10) * std::sin((20 * x - 11.125f) * c5)) / 2
                            : (pow(2.f, -20 * x + 10) * std::sin((20 * x - 11.125f) * c5)) / 2 + 1;
        case Ease::easeInBounce: return 1 - outBounce(1 - x);
        case Ease::easeOutBounce: return outBounce(x);
        case Ease::easeInOutBounce:
            return x < 0.5f ? (1 - outBounce(1 - 2 * x)) / 2 : (1 + outBounce(2 * x - 1)) / 2;
    }
    return x;
}

std::optional<Ease> easeByName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view easeName(Ease e) { return kNames[static_cast<size_t>(e)]; }

}  // namespace dy
