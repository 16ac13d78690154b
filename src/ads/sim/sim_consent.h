#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "ads/sdk/consent_sdk.h"
#include "sim_core.h"

namespace dy {

// What the consent SDK keeps on the device between runs, as the IAB TCF v2 keys it
// writes for the ad SDKs to read (IABTCF_gdprApplies, IABTCF_TCString,
// IABTCF_PurposeConsents: one '0' or '1' per purpose, purpose 1 first).
struct SimStoredConsent {
    bool gdprApplies = false;
    std::string tcString;
    std::string purposeConsents;
};

// The simulated consent SDK, behaving as the real one does: ads may be requested once the
// update has been asked for and the status is obtained or not required, whichever answer
// the form got; the answer lives in the stored TCF purposes, and "Do not consent" leaves
// only limited, non-personalised ads. Where consent is required it shows a simple form.
class SimConsentSdk : public ConsentSdk {
public:
    explicit SimConsentSdk(std::shared_ptr<SimCore> core);

    void requestConsentInfoUpdate(const ConsentRequestParameters& p, ConsentDone done) override;
    void loadConsentForm(ConsentDone done) override;
    void showConsentForm(ConsentDone done) override;
    bool canRequestAds() const override;
    ConsentStatus consentStatus() const override;
    bool personalizedAdsAllowed() const override;
    void showPrivacyOptionsForm(ConsentDone done) override;
    bool privacyOptionsRequired() const override;

    // What the game asked for and what is stored, for tests.
    ConsentRequestParameters lastRequest() const;
    SimStoredConsent stored() const;
    int formsShown() const;

private:
    void showForm(const char* title, ConsentDone done);
    // Under the lock: what a choice in a form (or one from an earlier run) leaves stored.
    void store(bool consented);

    std::shared_ptr<SimCore> core_;
    mutable std::mutex mutex_;
    ConsentStatus status_ = ConsentStatus::unknown;
    SimStoredConsent stored_;
    bool updateAsked_ = false;
    bool answered_ = false;    // a form was answered in this run
    bool formLoaded_ = false;  // a loaded consent form waits to be shown
    int forms_ = 0;
    ConsentRequestParameters last_;
};

}  // namespace dy
