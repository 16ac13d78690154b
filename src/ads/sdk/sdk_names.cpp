#include "consent_sdk.h"
#include "mobile_ads.h"
#include "second_network.h"

namespace dy {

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
