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
    // Loads the consent form without showing it, so the game can still decide not to
    // put it over play when it arrives late.
    virtual void loadConsentForm(ConsentDone done) = 0;
    // Game thread: puts the loaded form on screen at once; calls back when it is dismissed.
    virtual void showConsentForm(ConsentDone done) = 0;
    // False until the update has been asked for; then true once the status is obtained
    // or not required, whatever was chosen in the form.
    virtual bool canRequestAds() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    // The stored choices allow personalised ads: consent does not apply here, or storage
    // and the personalised-ads purposes (TCF purposes 1, 3 and 4) were consented to.
    // Otherwise only limited, non-personalised ads may be served.
    virtual bool personalizedAdsAllowed() const = 0;
    virtual void showPrivacyOptionsForm(ConsentDone done) = 0;
    // The user's region asks that the privacy options can be reached from the app.
    virtual bool privacyOptionsRequired() const = 0;
};

}  // namespace dy
