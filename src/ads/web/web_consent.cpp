#include "web_consent.h"

namespace dy {

namespace {
constexpr int kNoForm = 5;
bool settled(ConsentStatus s) { return s == ConsentStatus::obtained || s == ConsentStatus::notRequired; }
}  // namespace

void WebConsentSdk::settle(ConsentDone& d) {
    if (!d) return;
    ConsentDone call = std::move(d);
    d = nullptr;
    call(std::nullopt);
}

void WebConsentSdk::requestConsentInfoUpdate(const ConsentRequestParameters&, ConsentDone done) {
    asked_ = true;
    platform_ = core_->page().hasConsentPlatform();
    if (!platform_) {
        if (core_->settings().consentPlatformRequired) {
            status_ = ConsentStatus::unknown;
            if (!toldNoPlatform_)
                core_->info("The page has no consent platform (__tcfapi) and its web settings say it needs one: "
                            "no ad is asked for.");
            toldNoPlatform_ = true;
        } else {
            status_ = ConsentStatus::notRequired;
        }
        done(std::nullopt);
        return;
    }
    updateDone_ = std::move(done);
    if (!listening_) {
        listening_ = true;
        core_->page().listenToConsent(whileAlive<const TcfEvent&>(*core_, [this](const TcfEvent& e) { onEvent(e); }));
    }
    // An answer the platform gave before this update is the answer now.
    if (status_ != ConsentStatus::unknown) settle(updateDone_);
}

void WebConsentSdk::onEvent(const TcfEvent& e) {
    if (e.eventStatus == "cmpuishown") {
        if (!settled(status_)) status_ = ConsentStatus::required;
        settle(updateDone_);
        return;
    }
    if (e.eventStatus != "tcloaded" && e.eventStatus != "useractioncomplete") return;
    gdprApplies_ = e.gdprApplies;
    purposes_ = e.purposeConsents;
    status_ = e.gdprApplies == false ? ConsentStatus::notRequired : ConsentStatus::obtained;
    settle(updateDone_);
    if (covering_) {
        covering_ = false;
        core_->uncover(spell_);
    }
    settle(formDone_);
}

void WebConsentSdk::loadConsentForm(ConsentDone done) {
    if (!platform_) {
        done(FormError{kNoForm, "the page has no consent platform"});
        return;
    }
    done(std::nullopt);
}

void WebConsentSdk::showConsentForm(ConsentDone done) {
    formDone_ = std::move(done);
    if (settled(status_)) return settle(formDone_);
    if (!covering_) {
        covering_ = true;
        spell_ = core_->cover();
    }
    if (!watching_) {
        watching_ = true;
        // Given up on: taken as a form closed without an answer, so no ads, and the story
        // goes on.
        core_->onCoverGivenUp.push_back([this, life = core_->life()] {
            if (!life.lock() || !covering_) return;
            covering_ = false;
            settle(formDone_);
        });
    }
}

bool WebConsentSdk::canRequestAds() const { return asked_ && settled(status_); }

bool WebConsentSdk::personalizedAdsAllowed() const {
    if (!settled(status_)) return false;
    if (!platform_ || gdprApplies_ == false) return true;
    auto yes = [&](size_t purpose) { return purposes_.size() >= purpose && purposes_[purpose - 1] == '1'; };
    return yes(1) && yes(3) && yes(4);
}

void WebConsentSdk::showPrivacyOptionsForm(ConsentDone done) {
    done(FormError{kNoForm, "the page's consent platform offers the privacy choices on the page itself"});
}

}  // namespace dy
