#include "sim_consent.h"

#include "dialog_screen.h"

namespace dy {

namespace {
// TCF v2.2 has eleven purposes; personalised ads need 1 (storage on the device), 3 and 4
// (a personalised-ads profile and the ads chosen from it).
constexpr const char* kAllPurposes = "11111111111";
constexpr const char* kNoPurposes = "00000000000";
}  // namespace

SimConsentSdk::SimConsentSdk(std::shared_ptr<SimCore> core) : core_(std::move(core)) {
    // What an earlier run left on the device: its status is known before the update, but
    // ads may be requested only once the update has been asked for.
    SimConsent c = core_->config().consent;
    if (c == SimConsent::obtained || c == SimConsent::denied) {
        status_ = ConsentStatus::obtained;
        store(c == SimConsent::obtained);
    }
}

void SimConsentSdk::store(bool consented) {
    stored_.gdprApplies = true;
    stored_.purposeConsents = consented ? kAllPurposes : kNoPurposes;
    stored_.tcString = std::string("sim-tcf2.") + stored_.purposeConsents;
}

void SimConsentSdk::requestConsentInfoUpdate(const ConsentRequestParameters& p, ConsentDone done) {
    SimCore* c = core_.get();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        last_ = p;
        updateAsked_ = true;
    }
    SimConsent mode = c->config().consent;
    if (mode == SimConsent::error || !c->online()) {
        c->consentWorker.after(c->drawDelay(), [done] {
            done(FormError{1, "Consent information update failed: the request could not be completed."});
        });
        return;
    }
    c->consentWorker.after(c->drawDelay(), [this, done, mode] {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!answered_) {
                switch (mode) {
                    case SimConsent::notRequired:
                        status_ = ConsentStatus::notRequired;
                        stored_ = {};
                        break;
                    case SimConsent::required:
                        status_ = ConsentStatus::required;
                        break;
                    case SimConsent::obtained:
                    case SimConsent::denied:
                        status_ = ConsentStatus::obtained;  // stored since the earlier run
                        break;
                    case SimConsent::error:
                        break;
                }
            }
        }
        done(std::nullopt);
    });
}

void SimConsentSdk::loadConsentForm(ConsentDone done) {
    SimCore* c = core_.get();
    if (consentStatus() != ConsentStatus::required || !c->online()) {
        c->consentWorker.after(c->drawDelay(), [done] { done(FormError{3, "No consent form is available."}); });
        return;
    }
    c->consentWorker.after(c->drawDelay(), [this, done] {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            formLoaded_ = true;
        }
        done(std::nullopt);
    });
}

void SimConsentSdk::showConsentForm(ConsentDone done) {
    SimCore* c = core_.get();
    bool loaded;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        loaded = formLoaded_ && c->attached();
        formLoaded_ = false;  // a loaded form is shown once
    }
    if (!loaded) {
        c->consentWorker.after(0, [done] { done(FormError{4, "The consent form has not been loaded."}); });
        return;
    }
    showForm("Your privacy", std::move(done));
}

void SimConsentSdk::showForm(const char* title, ConsentDone done) {
    SimCore* c = core_.get();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++forms_;
    }
    DialogScreen::Content content{
        "Test consent form",
        title,
        {"Duckyard and its ad partners would like to use", "data from this device to show ads.",
         "This form is simulated: nothing leaves the device."},
        {"Consent", "Do not consent"},
        c->config().parentRefuses ? size_t{1} : size_t{0}};
    c->present(std::make_unique<DialogScreen>(std::move(content), [this, done](size_t button) {
        {
            // Either answer completes the form: the status is obtained and ads may be
            // requested; the choice itself is in the stored purposes.
            std::lock_guard<std::mutex> lock(mutex_);
            status_ = ConsentStatus::obtained;
            store(button == 0);
            answered_ = true;
        }
        // Dismissing the form is answered on the spot, as the real SDK calls its
        // dismissed listener on the main thread; nothing goes over the network.
        done(std::nullopt);
    }));
}

bool SimConsentSdk::canRequestAds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return updateAsked_ && (status_ == ConsentStatus::obtained || status_ == ConsentStatus::notRequired);
}

ConsentStatus SimConsentSdk::consentStatus() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

bool SimConsentSdk::personalizedAdsAllowed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (status_ == ConsentStatus::notRequired) return true;
    if (status_ != ConsentStatus::obtained) return false;
    const std::string& p = stored_.purposeConsents;
    return p.size() >= 4 && p[0] == '1' && p[2] == '1' && p[3] == '1';
}

void SimConsentSdk::showPrivacyOptionsForm(ConsentDone done) {
    SimCore* c = core_.get();
    ConsentStatus s = consentStatus();
    if (s == ConsentStatus::notRequired || s == ConsentStatus::unknown || !c->attached()) {
        c->consentWorker.after(c->drawDelay(), [done] {
            done(FormError{2, "Privacy options are not required for this user."});
        });
        return;
    }
    showForm("Privacy options", done);
}

bool SimConsentSdk::privacyOptionsRequired() const {
    // Where a form was asked for, the choice made in it must stay reachable.
    ConsentStatus s = consentStatus();
    // This is also true after a refusal, which is stored as obtained, so the choice can still be
    // changed.
    return s == ConsentStatus::required || s == ConsentStatus::obtained;
}

ConsentRequestParameters SimConsentSdk::lastRequest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_;
}

SimStoredConsent SimConsentSdk::stored() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stored_;
}

int SimConsentSdk::formsShown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return forms_;
}

}  // namespace dy
