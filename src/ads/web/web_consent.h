#pragma once
#include <memory>

#include "ads/sdk/consent_sdk.h"
#include "web_ads_core.h"

namespace dy {

// Consent from the page's consent platform through the IAB TCF v2 API (__tcfapi): the
// platform shows its own form and keeps the choices; the game listens. Where the page has
// none, the web settings say whether it needs one: if it does, ads may never be requested.
class WebConsentSdk : public ConsentSdk {
public:
    explicit WebConsentSdk(std::shared_ptr<WebAdsCore> core) : core_(std::move(core)) {}

    void requestConsentInfoUpdate(const ConsentRequestParameters& p, ConsentDone done) override;
    // The platform's form is its own, already on the page.
    void loadConsentForm(ConsentDone done) override;
    // The platform's form is up (it shows it by itself): the game stands still until it is
    // answered, as under the form on a phone.
    void showConsentForm(ConsentDone done) override;
    bool canRequestAds() const override;
    ConsentStatus consentStatus() const override { return status_; }
    bool personalizedAdsAllowed() const override;
    // The platform offers its own way back to the choices on the page; the game cannot open it.
    void showPrivacyOptionsForm(ConsentDone done) override;
    bool privacyOptionsRequired() const override { return false; }

private:
    void onEvent(const TcfEvent& e);
    void settle(ConsentDone& d);
    std::shared_ptr<WebAdsCore> core_;
    bool asked_ = false, listening_ = false, platform_ = false, covering_ = false, toldNoPlatform_ = false,
         watching_ = false;
    int spell_ = 0;
    ConsentStatus status_ = ConsentStatus::unknown;
    std::optional<bool> gdprApplies_;
    std::string purposes_;
    ConsentDone updateDone_, formDone_;
};

}  // namespace dy
