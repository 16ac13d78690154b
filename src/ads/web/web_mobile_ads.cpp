#include "web_mobile_ads.h"

#include <algorithm>
#include <stdexcept>

#include "ads/sim/banner_layer.h"
#include "runtime/runtime.h"

namespace dy {

namespace {

// The error codes the manager logs with a failure.
constexpr int kNotStarted = 1;
constexpr int kNoUnit = 3;
constexpr int kBreakFault = 4;

bool adWasSeen(const std::string& status) { return status == "viewed" || status == "dismissed"; }
// A break that ended without an ad for a reason of the API's own (not ready, capped, none
// preloaded, timed out...) is no fault: the next break may have one.
bool breakFault(const std::string& status) { return status == "error" || status == "invalid"; }

// One placement of the API: each show asks for a break; a break that showed no ad leaves
// it to be asked for again at the next natural break.
template <class Base>
class WebBreakAd : public Base, public std::enable_shared_from_this<WebBreakAd<Base>> {
public:
    WebBreakAd(std::shared_ptr<WebAdsCore> core, BreakType type, std::string name)
        : core_(std::move(core)), type_(type), name_(std::move(name)) {}

    bool canShow() const override { return !seen_ && !destroyed_ && !breakUnderWay_ && core_->started; }
    void destroy() override { destroyed_ = true; }
    std::string responseInfo() const override {
        return "ad placement API, break type '" + std::string(breakTypeName(type_)) + "', name '" + name_ + "'";
    }
    void onClosed(std::function<void()> fn) override { closed_ = std::move(fn); }
    void onFailedToShow(std::function<void(AdError)> fn) override { failed_ = std::move(fn); }

protected:
    void askForBreak(std::function<void()> viewed) {
        if (!canShow() || !core_->attached()) throw std::runtime_error("the " + name_ + " break cannot be asked for now");
        breakUnderWay_ = true;
        auto self = this->shared_from_this();
        AdBreakCalls calls;
        calls.beforeAd = whileAlive<>(*core_, [self] {
            self->covering_ = true;
            self->seen_ = true;
            self->spell_ = self->core_->cover();
        });
        calls.afterAd = whileAlive<>(*core_, [self] { self->endCover(); });
        calls.adViewed = whileAlive<>(*core_, [viewed] {
            if (viewed) viewed();
        });
        if (type_ == BreakType::reward) {
            // Shown as soon as it is offered: the game asks for it only where a grown-up
            // has already said yes.
            calls.beforeReward = whileAlive<>(*core_, [self] { self->core_->page().showReward(self->breakId_); });
            calls.adDismissed = [] {};
        }
        calls.adBreakDone = whileAlive<const std::string&>(*core_, [self](const std::string& status) {
            self->endCover();
            self->breakUnderWay_ = false;
            self->core_->info("Ad break '" + self->name_ + "' (" + std::string(breakTypeName(self->type_)) +
                              ") done: " + status + ".");
            if (self->seen_ || adWasSeen(status)) {
                self->seen_ = true;
                if (self->closed_) self->closed_();
            } else if (breakFault(status) && self->failed_) {
                self->failed_(AdError{kBreakFault, "the ad break ended with " + status});
            }
        });
        breakId_ = core_->page().adBreak(type_, name_, std::move(calls));
    }

private:
    void endCover() {
        if (!covering_) return;
        covering_ = false;
        core_->uncover(spell_);
    }
    std::shared_ptr<WebAdsCore> core_;
    BreakType type_;
    std::string name_;
    int breakId_ = 0, spell_ = 0;
    bool seen_ = false, destroyed_ = false, breakUnderWay_ = false, covering_ = false;
    std::function<void()> closed_;
    std::function<void(AdError)> failed_;
};

class WebInterstitial : public WebBreakAd<InterstitialAd> {
public:
    using WebBreakAd::WebBreakAd;
    void show() override { askForBreak(nullptr); }
};

class WebAppOpen : public WebBreakAd<AppOpenAd> {
public:
    using WebBreakAd::WebBreakAd;
    void show() override { askForBreak(nullptr); }
};

class WebRewarded : public WebBreakAd<RewardedAd> {
public:
    using WebBreakAd::WebBreakAd;
    void show(std::function<void(Reward)> onEarned) override {
        askForBreak([onEarned] {
            if (onEarned) onEarned(Reward{"reward", 1});
        });
    }
};

// A display unit of AdSense in the place the simulated network draws its banner.
class WebBanner : public BannerView {
public:
    WebBanner(std::shared_ptr<WebAdsCore> core, BannerSize size, AdPosition pos, bool hidden)
        : core_(std::move(core)), size_(size), pos_(pos), hidden_(hidden) {}
    ~WebBanner() override { destroy(); }

    void load() override {
        const WebAdSettings& s = core_->settings();
        const std::string& slot = size_ == BannerSize::mediumRectangle ? s.bigBannerSlot : s.bannerSlot;
        if (!core_->started) return fail(kNotStarted, "the ad placement API has not started");
        if (slot.empty()) {
            // A page may well have no display units: such a banner is never there, as one
            // still loading is not, and the log says so once.
            bool big = size_ == BannerSize::mediumRectangle;
            bool& told = big ? core_->toldNoBigBannerSlot : core_->toldNoBannerSlot;
            if (!told)
                core_->info(std::string("The web settings name no display unit for ") +
                            (big ? "the big banner (bigBannerSlot)" : "banners (bannerSlot)") +
                            ": it is not shown.");
            told = true;
            return;
        }
        if (destroyed_ || unit_) return;
        Runtime& rt = core_->rt();
        float x = 0, y = 0, w = 0, h = 0;
        BannerLayer::place(rt.view(), size_, pos_, x, y, w, h);
        float W = std::max(1, rt.platform.renderer ? rt.platform.renderer->width() : 1);
        float H = std::max(1, rt.platform.renderer ? rt.platform.renderer->height() : 1);
        AdPlacementPage::Area area{x / W, y / H, w / W, h / H};
        int cssW = size_ == BannerSize::mediumRectangle ? 300 : 320;
        int cssH = size_ == BannerSize::mediumRectangle ? 250 : 50;
        unit_ = core_->page().addDisplayUnit(slot, cssW, cssH, pos_, area,
                                             whileAlive<std::optional<bool>>(*core_, [this, life = std::weak_ptr<bool>(life_)](std::optional<bool> filled) {
                                                 if (!life.lock()) return;
                                                 if (!filled) return tooSmall();
                                                 if (!*filled) return fail(kNoUnit, "No fill.");
                                                 loaded_ = true;
                                                 core_->page().showDisplayUnit(unit_, !hidden_);
                                                 if (onLoaded_) onLoaded_();
                                             }));
        core_->page().showDisplayUnit(unit_, false);  // not seen before it is filled
    }
    void show() override {
        hidden_ = false;
        if (unit_ && loaded_ && !destroyed_ && core_->attached()) core_->page().showDisplayUnit(unit_, true);
    }
    void hide() override {
        hidden_ = true;
        if (unit_ && !destroyed_ && core_->attached()) core_->page().showDisplayUnit(unit_, false);
    }
    void destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        if (unit_ && core_->attached()) core_->page().removeDisplayUnit(unit_);
    }
    void onLoaded(std::function<void()> fn) override { onLoaded_ = std::move(fn); }
    void onLoadFailed(std::function<void(AdError)> fn) override { onFailed_ = std::move(fn); }

private:
    // Like a banner with no slot: never there, and the log says so once.
    void tooSmall() {
        bool big = size_ == BannerSize::mediumRectangle;
        bool& told = big ? core_->toldBigBannerTooBig : core_->toldBannerTooBig;
        if (!told)
            core_->info(std::string("The screen is too small for ") +
                        (big ? "the big banner (300x250) on its board" : "a banner (320x50)") + ": it is not shown.");
        told = true;
    }
    void fail(int code, const std::string& why) {
        if (onFailed_) onFailed_(AdError{code, why});
    }
    std::shared_ptr<WebAdsCore> core_;
    BannerSize size_;
    AdPosition pos_;
    bool hidden_, loaded_ = false, destroyed_ = false;
    int unit_ = 0;
    std::function<void()> onLoaded_;
    std::function<void(AdError)> onFailed_;
    // A unit's answer after the banner has gone reaches nothing.
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

}  // namespace

AdTag WebMobileAds::tag() const {
    const WebAdSettings& s = core_->settings();
    AdTag t;
    t.publisherId = s.publisherId;
    t.childDirected = config_.tagForChildDirectedTreatment == ChildDirectedTag::yes;
    // The two tags are not to be set together; the child-directed one says more.
    t.underAgeOfConsent = !t.childDirected && config_.tagForUnderAgeOfConsent;
    t.nonPersonalized = config_.nonPersonalizedAds;
    t.test = s.testAds;
    t.frequencyHint = s.frequencyHint;
    return t;
}

void WebMobileAds::setRequestConfiguration(const RequestConfiguration& c) {
    config_ = c;
    if (tagLoaded_ && core_->attached()) core_->page().setNonPersonalized(c.nonPersonalizedAds);
}

void WebMobileAds::initialize(std::function<void(std::optional<InitializationStatus>)> done) {
    if (!core_->attached() || starting_) return;
    if (core_->started) {
        done(InitializationStatus{"the ad placement API is ready"});
        return;
    }
    starting_ = true;
    core_->info("Putting the AdSense tag on the page.");
    core_->page().loadTag(tag(), whileAlive<bool>(*core_, [this, done](bool loaded) {
        if (!loaded) {
            starting_ = false;
            done(std::nullopt);
            return;
        }
        tagLoaded_ = true;
        core_->page().adConfig(true, whileAlive<>(*core_, [this, done] {
            starting_ = false;
            core_->started = true;
            done(InitializationStatus{"the ad placement API is ready"});
        }));
    }));
}

std::unique_ptr<BannerView> WebMobileAds::createBanner(const std::string&, BannerSize size, AdPosition pos,
                                                       bool hidden) {
    return std::make_unique<WebBanner>(core_, size, pos, hidden);
}

namespace {
template <class Ad, class Kind>
void giveAd(const std::shared_ptr<WebAdsCore>& core, std::shared_ptr<Ad> ad, const AdLoadCallback<Kind>& done) {
    if (!core->started) {
        done(nullptr, AdError{kNotStarted, "the ad placement API has not started"});
        return;
    }
    done(std::move(ad), std::nullopt);
}
}  // namespace

void WebMobileAds::loadInterstitial(const std::string&, AdLoadCallback<InterstitialAd> done) {
    giveAd(core_, std::make_shared<WebInterstitial>(core_, BreakType::next, "loading screen"), done);
}

void WebMobileAds::loadRewarded(const std::string&, AdLoadCallback<RewardedAd> done) {
    giveAd(core_, std::make_shared<WebRewarded>(core_, BreakType::reward, "reward"), done);
}

void WebMobileAds::loadAppOpen(const std::string&, ScreenOrientation, AdLoadCallback<AppOpenAd> done) {
    giveAd(core_, std::make_shared<WebAppOpen>(core_, BreakType::start, "launch"), done);
}

void WebMobileAds::openAdInspector(std::function<void(std::optional<AdError>)> done) {
    done(AdError{kNoUnit, "the web page has no ad inspector"});
}

std::string_view breakTypeName(BreakType t) {
    switch (t) {
        case BreakType::start:
            return "start";
        case BreakType::next:
            return "next";
        case BreakType::reward:
            return "reward";
    }
    return "next";
}

}  // namespace dy
