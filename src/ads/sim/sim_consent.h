#pragma once
#include <memory>
#include <mutex>

#include "ads/sdk/consent_sdk.h"
#include "sim_core.h"

namespace dy {

// The simulated consent SDK. Where consent is required it shows a simple consent form;
// the answer given there decides whether ads may be requested.
class SimConsentSdk : public ConsentSdk {
public:
    explicit SimConsentSdk(std::shared_ptr<SimCore> core);

    void requestConsentInfoUpdate(const ConsentRequestParameters& p, ConsentDone done) override;
    void loadAndShowConsentFormIfRequired(ConsentDone done) override;
    bool canRequestAds() const override;
    ConsentStatus consentStatus() const override;
    void showPrivacyOptionsForm(ConsentDone done) override;
    bool privacyOptionsRequired() const override;

    // What the game asked for, for tests.
    ConsentRequestParameters lastRequest() const;
    int formsShown() const;

private:
    void showForm(const char* title, ConsentDone done);

    std::shared_ptr<SimCore> core_;
    mutable std::mutex mutex_;
    ConsentStatus status_ = ConsentStatus::unknown;
    bool allowed_ = false;
    bool answered_ = false;  // the form was answered in this run
    int forms_ = 0;
    ConsentRequestParameters last_;
};

}  // namespace dy
