#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dy {

// What the game asks of the consent SDK. Callbacks may arrive on any thread; the two
// queries answer at once from the SDK's own state.

enum class ConsentStatus { unknown, notRequired, required, obtained };
std::string_view consentStatusName(ConsentStatus s);

enum class DebugGeography { disabled, eea, notEea };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    DebugGeography debugGeography = DebugGeography::disabled;
    std::vector<std::string> testDeviceIds;
};

struct FormError {
    int code = 0;
    std::string message;
};

using ConsentDone = std::function<void(std::optional<FormError>)>;

class ConsentSdk {
public:
    virtual ~ConsentSdk() = default;
    virtual void requestConsentInfoUpdate(const ConsentRequestParameters& p, ConsentDone done) = 0;
    // Calls back at once (no form) unless consent is required.
    virtual void loadAndShowConsentFormIfRequired(ConsentDone done) = 0;
    virtual bool canRequestAds() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual void showPrivacyOptionsForm(ConsentDone done) = 0;
    // The user's region asks that the privacy options can be reached from the app.
    virtual bool privacyOptionsRequired() const = 0;
};

}  // namespace dy
