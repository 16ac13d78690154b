#include "consent_controller.h"

#include "ads/ad_run_state.h"
#include "runtime/sprite.h"

namespace dy {

namespace {
std::optional<std::string> message(const std::optional<FormError>& e) {
    if (!e) return std::nullopt;
    return e->message;
}
}  // namespace

ConsentSdk* ConsentController::sdk() const {
    AdSdks* installed = AdRunState::of(rt()).sdks;
    return installed ? installed->consent : nullptr;
}

// After onDestroy this still returns the closed handoff instead of opening a new one, so answers
// to later requests are dropped.
std::shared_ptr<GameThreadHandoff> ConsentController::door() {
    if (!door_) door_ = GameThreadHandoff::open(rt().mainThread);
    return door_;
}

void ConsentController::start() {
    if (GameObject* p = rt().world.get(errorPopup)) p->setActive(false);
}

void ConsentController::onDestroy() {
    if (door_) door_->close();
}

// Closes again in case onDestroy never ran: pending callbacks hold a raw this, and only a closed
// handoff keeps them from running.
ConsentController::~ConsentController() {
    if (door_) door_->close();
}

void ConsentController::showError(const std::string& text) {
    if (GameObject* t = rt().world.get(errorText))
        if (auto* mesh = t->get<TextMesh>()) mesh->text = text;
    if (GameObject* p = rt().world.get(errorPopup)) p->setActive(true);
}

void ConsentController::GatherConsent(const RequestConfiguration& rc, std::function<bool()> formMayShow,
                                      GatherDone done) {
    ConsentSdk* s = sdk();
    if (!s) {
        done({"no consent SDK in this build"});
        return;
    }
    ConsentRequestParameters p;
    p.tagForUnderAgeOfConsent = rc.tagForUnderAgeOfConsent;
    p.debugGeography = DebugGeography::disabled;
    p.testDeviceIds = rc.testDeviceIds;
    auto d = door();
    auto fail = [this, done](const FormError& e) {
        showError(e.message);
        done({e.message});
    };
    s->requestConsentInfoUpdate(p, d->wrap<std::optional<FormError>>([=, this](std::optional<FormError> e) {
        if (e) return fail(*e);
        if (s->canRequestAds() || s->consentStatus() != ConsentStatus::required) return done({});
        s->loadConsentForm(d->wrap<std::optional<FormError>>([=, this](std::optional<FormError> e2) {
            if (e2) return fail(*e2);
            if (!formMayShow()) return done({std::nullopt, false, true});
            rt().log.info("The consent form is shown.");
            s->showConsentForm(d->wrap<std::optional<FormError>>([=](std::optional<FormError> e3) {
                if (e3) return fail(*e3);
                done({std::nullopt, true, false});
            }));
        }));
    }));
}

bool ConsentController::CanRequestAds() const {
    ConsentSdk* s = sdk();
    return s && s->canRequestAds();
}

ConsentStatus ConsentController::consentStatus() const {
    ConsentSdk* s = sdk();
    return s ? s->consentStatus() : ConsentStatus::unknown;
}

bool ConsentController::personalizedAdsAllowed() const {
    ConsentSdk* s = sdk();
    return s && s->personalizedAdsAllowed();
}

void ConsentController::ShowPrivacyOptionsForm(Done done) {
    ConsentSdk* s = sdk();
    if (!s) {
        done("no consent SDK in this build");
        return;
    }
    // Errors go only to done, not to the popup.
    s->showPrivacyOptionsForm(
        door()->wrap<std::optional<FormError>>([done](std::optional<FormError> e) { done(message(e)); }));
}

}  // namespace dy
