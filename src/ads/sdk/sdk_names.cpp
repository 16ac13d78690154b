#include "consent_sdk.h"
#include "mobile_ads.h"
#include "second_network.h"

namespace dy {

const std::vector<std::pair<const char*, AdPosition>>& adPositionNames() {
    static const std::vector<std::pair<const char*, AdPosition>> names = {
        {"top", AdPosition::top},
        {"bottom", AdPosition::bottom},
        {"topLeft", AdPosition::topLeft},
        {"topRight", AdPosition::topRight},
        {"bottomLeft", AdPosition::bottomLeft},
        {"bottomRight", AdPosition::bottomRight},
        {"center", AdPosition::center},
    };
    return names;
}

const char* adPositionName(AdPosition p) {
    for (const auto& [name, value] : adPositionNames())
        if (value == p) return name;
    return "bottom";
}

std::string_view appStateName(AppState s) { return s == AppState::foreground ? "Foreground" : "Background"; }

std::string_view consentStatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::unknown:
            return "Unknown";
        case ConsentStatus::notRequired:
            return "NotRequired";
        case ConsentStatus::required:
            return "Required";
        case ConsentStatus::obtained:
            return "Obtained";
    }
    return "Unknown";
}

std::string_view completionStateName(ShowCompletionState s) {
    switch (s) {
        case ShowCompletionState::completed:
            return "COMPLETED";
        case ShowCompletionState::skipped:
            return "SKIPPED";
        case ShowCompletionState::unknown:
            return "UNKNOWN";
    }
    return "UNKNOWN";
}

}  // namespace dy
