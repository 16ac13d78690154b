/*
 * Plays a consent service whose outcome follows the configured SimConsent mode. An update request
 * settles status and permission after a drawn delay; if the status is then required, the form can
 * be shown, and the button pressed in it replaces both. Callers get their answers on consentWorker
 * while the form goes up on the game thread, so the mutable state sits behind one mutex. The mutex
 * is released before a callback runs, so a callback may call back into this object.
 */
#include "sim_consent.h"

#include "dialog_screen.h"

namespace dy {

// A refusal is also stored as status obtained: the status says that a choice was made, and
// allowed_ says which. The other modes stay unknown and not allowed until an update succeeds.
SimConsentSdk::SimConsentSdk(std::shared_ptr<SimCore> core) : core_(std::move(core)) {
    // What an earlier run left on the device.
    SimConsent c = core_->config().consent;
    if (c == SimConsent::obtained || c == SimConsent::denied) {
        status_ = ConsentStatus::obtained;
        allowed_ = c == SimConsent::obtained;
    }
}

void SimConsentSdk::requestConsentInfoUpdate(const ConsentRequestParameters& p, ConsentDone done) {
    SimCore* c = core_.get();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        last_ = p;
    }
    SimConsent mode = c->config().consent;
    // The connection is tested when the request is made, not when the answer is due. A failed
    // update leaves status_ and allowed_ alone, so consent from an earlier run still counts while
    // offline.
    if (mode == SimConsent::error || !c->online()) {
        c->consentWorker.after(c->drawDelay(), [done] {
            done(FormError{1, "Consent information update failed: the request could not be completed."});
        });
        return;
    }
    c->consentWorker.after(c->drawDelay(), [this, done, mode] {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // An answer given in this run outranks the configured mode. Without this test, a
            // second update in required mode would discard the answer and ask for the form again.
            if (!answered_) {
                switch (mode) {
                    case SimConsent::notRequired:
                        status_ = ConsentStatus::notRequired, allowed_ = true;
                        break;
                    case SimConsent::required:
                        status_ = ConsentStatus::required, allowed_ = false;
                        break;
                    case SimConsent::obtained:
                        status_ = ConsentStatus::obtained, allowed_ = true;
                        break;
                    case SimConsent::denied:
                        status_ = ConsentStatus::obtained, allowed_ = false;
                        break;
                    // The error mode has already returned above; this case only completes the
                    // switch.
                    case SimConsent::error:
                        break;
                }
            }
        }
        done(std::nullopt);
    });
}

void SimConsentSdk::loadAndShowConsentFormIfRequired(ConsentDone done) {
    SimCore* c = core_.get();
    // This goes by the current status, so a call before any successful update reports success
    // without showing a form.
    if (consentStatus() != ConsentStatus::required) {
        c->consentWorker.after(0, [done] { done(std::nullopt); });
        return;
    }
    // The form loads on the worker, then shows on the game thread.
    c->consentWorker.after(c->drawDelay(),
                           [this, c, done] { c->onGameThread([this, done] { showForm("Your privacy", done); }); });
}

// Runs on the game thread, because present changes the game's overlays. The last content field is
// a button index that follows parentRefuses: 1 for a refusal, 0 for consent.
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
    c->present(std::make_unique<DialogScreen>(std::move(content), [this, c, done](size_t button) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            status_ = ConsentStatus::obtained;
            // The index follows the order of the button labels above, so swapping the labels would
            // reverse the meaning of the answer.
            allowed_ = button == 0;
            answered_ = true;
        }
        // A fifth of a normal delay: with latency 0.3 this is about 0.03 to 0.09 seconds, unless
        // the draw is a slow one.
        c->consentWorker.after(c->drawDelay() * 0.2, [done] { done(std::nullopt); });
    }));
}

bool SimConsentSdk::canRequestAds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return allowed_;
}

ConsentStatus SimConsentSdk::consentStatus() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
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

int SimConsentSdk::formsShown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return forms_;
}

}  // namespace dy
