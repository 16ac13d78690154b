#pragma once
// Scripted stand-ins for the three ad SDKs: they record what the ad manager asks for and
// answer only when a test says so, on the test's own thread, so every case is exact.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/sdk/ad_sdks.h"

namespace dy::test {

// One loaded full-screen ad of any kind.
struct FakeAdState {
    std::string unit;
    bool showable = true;
    bool throwOnShow = false;
    int shows = 0;
    bool destroyed = false;
    std::function<void()> closed;
    std::function<void(AdError)> failedToShow;
    std::function<void(Reward)> earned;
};

template <class Base>
class FakeAd : public Base {
public:
    explicit FakeAd(std::shared_ptr<FakeAdState> s) : s_(std::move(s)) {}
    bool canShow() const override { return s_->showable && !s_->destroyed; }
    void destroy() override { s_->destroyed = true; }
    std::string responseInfo() const override { return "fake response for " + s_->unit; }
    void onClosed(std::function<void()> fn) override { s_->closed = std::move(fn); }
    void onFailedToShow(std::function<void(AdError)> fn) override { s_->failedToShow = std::move(fn); }

protected:
    void shown() {
        if (s_->throwOnShow) throw std::runtime_error("fake show failure");
        ++s_->shows;
    }
    std::shared_ptr<FakeAdState> s_;
};

struct FakeInterstitial final : FakeAd<InterstitialAd> {
    using FakeAd::FakeAd;
    void show() override { shown(); }
};
struct FakeRewarded final : FakeAd<RewardedAd> {
    using FakeAd::FakeAd;
    void show(std::function<void(Reward)> earned) override {
        shown();
        s_->earned = std::move(earned);
    }
};
struct FakeAppOpen final : FakeAd<AppOpenAd> {
    using FakeAd::FakeAd;
    void show() override { shown(); }
};

struct FakeBannerState {
    std::string unit;
    BannerSize size;
    AdPosition position;
    int loads = 0, shows = 0, hides = 0;
    bool destroyed = false;
    bool createdHidden = false;
    std::function<void()> loaded;
    std::function<void(AdError)> failed;
};

class FakeBanner final : public BannerView {
public:
    explicit FakeBanner(std::shared_ptr<FakeBannerState> s) : s_(std::move(s)) {}
    void load() override { ++s_->loads; }
    void show() override { ++s_->shows; }
    void hide() override { ++s_->hides; }
    void destroy() override { s_->destroyed = true; }
    void onLoaded(std::function<void()> fn) override { s_->loaded = std::move(fn); }
    void onLoadFailed(std::function<void(AdError)> fn) override { s_->failed = std::move(fn); }

private:
    std::shared_ptr<FakeBannerState> s_;
};

class FakeMobileAds final : public MobileAds {
public:
    struct Load {
        std::string kind, unit;
        std::function<void(std::shared_ptr<FakeAdState>, std::optional<AdError>)> answer;
    };

    void setAppPauseOnBackground(bool on) override { pause = on; }
    void setRaiseAdEventsOnGameThread(bool on) override { gameThreadEvents = on; }
    void setRequestConfiguration(const RequestConfiguration& c) override { config = c; }
    void initialize(std::function<void(std::optional<InitializationStatus>)> done) override { inits.push_back(done); }
    std::unique_ptr<BannerView> createBanner(const std::string& unit, BannerSize size, AdPosition pos,
                                             bool hidden) override {
        auto s = std::make_shared<FakeBannerState>();
        s->unit = unit, s->size = size, s->position = pos, s->createdHidden = hidden;
        banners.push_back(s);
        return std::make_unique<FakeBanner>(s);
    }
    void loadInterstitial(const std::string& unit, AdLoadCallback<InterstitialAd> done) override {
        add<FakeInterstitial>("interstitial", unit, done);
    }
    void loadRewarded(const std::string& unit, AdLoadCallback<RewardedAd> done) override {
        add<FakeRewarded>("rewarded", unit, done);
    }
    void loadAppOpen(const std::string& unit, ScreenOrientation o, AdLoadCallback<AppOpenAd> done) override {
        orientation = o;
        add<FakeAppOpen>("app open", unit, done);
    }
    void openAdInspector(std::function<void(std::optional<AdError>)> done) override { inspector.push_back(done); }
    int addAppStateHandler(std::function<void(AppState)> fn) override {
        stateHandlers.push_back(fn);
        return static_cast<int>(stateHandlers.size());
    }
    void removeAppStateHandler(int token) override { removedTokens.push_back(token); }
    int addScreenHandler(std::function<void(bool)> fn) override {
        screenHandlers.push_back(fn);
        return static_cast<int>(screenHandlers.size());
    }
    void removeScreenHandler(int token) override { removedScreenTokens.push_back(token); }

    // Answers the oldest unanswered load of this kind; returns the ad it handed over.
    std::shared_ptr<FakeAdState> answer(const std::string& kind, std::optional<AdError> err = std::nullopt) {
        for (auto it = loads.begin(); it != loads.end(); ++it) {
            if (it->kind != kind) continue;
            Load l = *it;
            loads.erase(it);
            std::shared_ptr<FakeAdState> s;
            if (!err) {
                s = std::make_shared<FakeAdState>();
                s->unit = l.unit;
            }
            l.answer(s, err);
            return s;
        }
        throw std::logic_error("no " + kind + " load to answer");
    }
    size_t pending(const std::string& kind) const {
        size_t n = 0;
        for (auto& l : loads) n += l.kind == kind;
        return n;
    }
    std::vector<std::string> requested(const std::string& kind) const {
        std::vector<std::string> out;
        for (auto& u : history)
            if (u.first == kind) out.push_back(u.second);
        return out;
    }

    bool pause = false, gameThreadEvents = false;
    RequestConfiguration config;
    std::optional<ScreenOrientation> orientation;
    std::vector<std::function<void(std::optional<InitializationStatus>)>> inits;
    std::vector<std::shared_ptr<FakeBannerState>> banners;
    std::vector<Load> loads;
    std::vector<std::pair<std::string, std::string>> history;  // kind, unit of every load
    std::vector<std::function<void(std::optional<AdError>)>> inspector;
    std::vector<std::function<void(AppState)>> stateHandlers;
    std::vector<int> removedTokens;
    std::vector<std::function<void(bool)>> screenHandlers;
    std::vector<int> removedScreenTokens;

private:
    template <class Impl, class Ad>
    void add(const std::string& kind, const std::string& unit, AdLoadCallback<Ad> done) {
        history.emplace_back(kind, unit);
        loads.push_back({kind, unit, [done](std::shared_ptr<FakeAdState> s, std::optional<AdError> e) {
                             done(s ? std::make_shared<Impl>(s) : nullptr, e);
                         }});
    }
};

class FakeConsent final : public ConsentSdk {
public:
    void requestConsentInfoUpdate(const ConsentRequestParameters& p, ConsentDone done) override {
        updates.push_back(p);
        pendingUpdate = done;
    }
    void loadConsentForm(ConsentDone done) override {
        ++formLoads;
        pendingFormLoad = done;
    }
    void showConsentForm(ConsentDone done) override {
        ++formRequests;
        pendingForm = done;
    }
    bool canRequestAds() const override { return allowed; }
    ConsentStatus consentStatus() const override { return status; }
    bool personalizedAdsAllowed() const override { return personalised; }
    void showPrivacyOptionsForm(ConsentDone done) override { pendingPrivacy = done; }
    bool privacyOptionsRequired() const override { return optionsRequired; }
    bool optionsRequired = false;

    bool allowed = false;
    bool personalised = true;
    ConsentStatus status = ConsentStatus::unknown;
    std::vector<ConsentRequestParameters> updates;
    int formLoads = 0, formRequests = 0;  // formRequests: the form put on screen
    ConsentDone pendingUpdate, pendingFormLoad, pendingForm, pendingPrivacy;
};

class FakeSecondNetwork final : public SecondNetwork {
public:
    void initialize(const std::string& gameId, bool test, std::shared_ptr<SecondNetworkListener> l) override {
        inits.push_back(gameId);
        testMode = test;
        listener = std::move(l);
    }
    bool isInitialized() const override { return initialized; }
    void load(const std::string& placement) override { calls.push_back("load " + placement); }
    void show(const std::string& placement) override { calls.push_back("show " + placement); }
    void setMetaData(const SecondNetworkMetaData& m) override { meta.push_back(m); }

    bool initialized = false;
    bool testMode = false;
    std::vector<std::string> inits;
    std::vector<std::string> calls;
    std::vector<SecondNetworkMetaData> meta;
    std::shared_ptr<SecondNetworkListener> listener;
};

}  // namespace dy::test
