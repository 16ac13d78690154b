/*
 * Plays the primary ad network: its start, banners, full-screen ads, inspector and app-state
 * events. A start or a load settles its outcome at once from the request, the connection and the
 * configured faults, then queues a task on primaryWorker that reports it after a drawn delay.
 * Tasks carry copies of the callbacks they call. The mutex here covers the settings, the start
 * state and the app-state handlers and is not held while a callback runs; screens, screen handlers
 * and random draws belong to the shared SimCore.
 */
#include "sim_mobile_ads.h"

#include "dialog_screen.h"
#include "sim_full_screen_ad.h"

namespace dy {

namespace {

// Meant for outcomes other than filled: whatever is not a network error becomes code 3.
AdError loadError(SimCore::LoadOutcome o) {
    if (o == SimCore::LoadOutcome::networkError) return {2, "Network error."};
    return {3, "No fill."};
}

// A banner of the simulated network. Its look lives in the banner layer (game thread);
// only the load's answer comes from the worker.
class SimBannerView final : public BannerView {
public:
    SimBannerView(std::weak_ptr<SimCore> core, std::shared_ptr<SimBanner> banner)
        : core_(std::move(core)), banner_(std::move(banner)) {}
    // Only marks the record, because a queued load task may still share it.
    ~SimBannerView() override { banner_->destroyed = true; }

    void load() override {
        auto core = core_.lock();
        // A detached network or a destroyed banner ends the call without any callback.
        if (!core || !core->attached() || banner_->destroyed) return;
        SimCore* c = core.get();
        std::optional<AdError> error;
        // The order matters for repeatable runs: an empty id or a lost connection is settled
        // before drawLoad and so uses no load draw. The delay below is drawn in every case.
        if (banner_->unitId.empty())
            error = AdError{1, "Invalid ad unit id."};
        else if (!c->online())
            error = AdError{2, "Network error."};
        else if (auto o = c->drawLoad(); o != SimCore::LoadOutcome::filled)
            error = loadError(o);
        // The task gets copies instead of this view, so the view may be destroyed while the load
        // is pending. Handlers set after this point apply only to later loads.
        auto banner = banner_;
        auto loaded = loaded_;
        auto failed = failed_;
        c->primaryWorker.after(c->drawDelay(), [c, banner, loaded, failed, error] {
            // A banner that gets nothing stays empty and unseen.
            if (error) {
                if (failed) failed(*error);
                return;
            }
            // The flag is handed to the game thread, where the banner layer lives, while the
            // callback runs at once on the worker. The callback can therefore run before the flag
            // is set.
            c->onGameThread([banner] { banner->loaded = true; });
            if (loaded) loaded();
        });
    }
    // Changes only the hidden mark; whether an ad has arrived is kept apart in loaded, so this may
    // be called before the load is answered.
    void show() override { banner_->hidden = false; }
    void hide() override { banner_->hidden = true; }
    void destroy() override { banner_->destroyed = true; }
    void onLoaded(std::function<void()> fn) override { loaded_ = std::move(fn); }
    void onLoadFailed(std::function<void(AdError)> fn) override { failed_ = std::move(fn); }

private:
    std::weak_ptr<SimCore> core_;
    std::shared_ptr<SimBanner> banner_;
    std::function<void()> loaded_;
    std::function<void(AdError)> failed_;
};

}  // namespace

SimMobileAds::SimMobileAds(std::shared_ptr<SimCore> core) : core_(std::move(core)) {}

void SimMobileAds::setAppPauseOnBackground(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    pause_ = on;
}

// The value is kept and read back, but the tasks here do not consult it: callbacks come from
// primaryWorker either way.
void SimMobileAds::setRaiseAdEventsOnGameThread(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    gameThreadEvents_ = on;
}

void SimMobileAds::setRequestConfiguration(const RequestConfiguration& c) {
    std::lock_guard<std::mutex> lock(mutex_);
    config_ = c;
}

RequestConfiguration SimMobileAds::requestConfiguration() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return config_;
}
bool SimMobileAds::pauseOnBackground() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pause_;
}
bool SimMobileAds::eventsOnGameThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return gameThreadEvents_;
}
int SimMobileAds::initializeCalls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return initCalls_;
}
size_t SimMobileAds::appStateHandlers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stateHandlers_.size();
}

void SimMobileAds::initialize(std::function<void(std::optional<InitializationStatus>)> done) {
    SimCore* c = core_.get();
    bool fails;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The count is compared before it goes up: with initFail 2, the calls that find 0 and 1
        // fail and the third can succeed. Starts made while offline are counted too.
        fails = initCalls_ < c->config().initFail || !c->online();
        ++initCalls_;
    }
    c->primaryWorker.after(c->drawDelay(), [this, done, fails] {
        if (fails) {
            done(std::nullopt);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set before done is called, so a callback that opens the inspector finds the network
            // started.
            started_ = true;
        }
        done(InitializationStatus{"SimulatedAdapter: ready"});
    });
}

std::unique_ptr<BannerView> SimMobileAds::createBanner(const std::string& unitId, BannerSize size, AdPosition pos,
                                                       bool hidden) {
    // After detach the view gets a record that is not in the banner layer. Its methods can still
    // be called, and load returns early.
    if (!core_->attached()) return std::make_unique<SimBannerView>(core_, std::make_shared<SimBanner>());
    auto banner = core_->banners()->add(unitId, size, pos);
    banner->hidden = hidden;
    return std::make_unique<SimBannerView>(core_, std::move(banner));
}

// Ad is the interface the caller sees and Impl the class that is built for it. The callback gets
// either an ad and no error or a null ad and an error, never both.
template <class Ad, class Impl>
void SimMobileAds::load(const std::string& kind, const std::string& unitId, AdLoadCallback<Ad> done) {
    SimCore* c = core_.get();
    std::optional<AdError> error;
    if (unitId.empty())
        error = AdError{1, "Invalid ad unit id."};
    else if (!c->online())
        error = AdError{2, "Network error."};
    else if (auto o = c->drawLoad(); o != SimCore::LoadOutcome::filled)
        error = loadError(o);
    // The number is taken for failed loads as well, so the ads' numbers can have gaps: if the
    // first load fails and the second is filled, that ad carries #2.
    std::string response = "SimulatedAdapter " + kind + " #" + std::to_string(c->nextResponseNumber());
    // The finished ad is given this weak pointer, so neither the queued task nor the ad keeps the
    // core alive.
    std::weak_ptr<SimCore> weak = core_;
    c->primaryWorker.after(c->drawDelay(), [done, error, weak, kind, unitId, response] {
        if (error)
            done(nullptr, error);
        else
            done(std::make_shared<Impl>(weak, kind, unitId, response), std::nullopt);
    });
}

void SimMobileAds::loadInterstitial(const std::string& unitId, AdLoadCallback<InterstitialAd> done) {
    load<InterstitialAd, SimInterstitialAd>("Interstitial", unitId, std::move(done));
}

void SimMobileAds::loadRewarded(const std::string& unitId, AdLoadCallback<RewardedAd> done) {
    load<RewardedAd, SimRewardedAd>("Rewarded", unitId, std::move(done));
}

// The orientation is accepted for the interface and has no effect on the load.
void SimMobileAds::loadAppOpen(const std::string& unitId, ScreenOrientation, AdLoadCallback<AppOpenAd> done) {
    load<AppOpenAd, SimAppOpenAd>("App open", unitId, std::move(done));
}

void SimMobileAds::openAdInspector(std::function<void(std::optional<AdError>)> done) {
    SimCore* c = core_.get();
    bool started;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started = started_;
    }
    if (!started || !c->attached()) {
        c->primaryWorker.after(c->drawDelay(), [done] {
            done(AdError{5, "The ad inspector opens once the network has started."});
        });
        return;
    }
    // Takes the mutex itself, so it must come after the block above has released it; the mutex is
    // not recursive and locking it twice would hang.
    RequestConfiguration rc = requestConfiguration();
    DialogScreen::Content content{
        "Test ad inspector",
        "Ad inspector",
        {"Simulated primary network: started", "Test devices: " + std::to_string(rc.testDeviceIds.size()),
         std::string("Under age of consent: ") + (rc.tagForUnderAgeOfConsent ? "yes" : "no")},
        {"Close"}};
    // Closing the dialog reports success as an empty error, from the worker and not from within
    // the screen's own call.
    c->present(std::make_unique<DialogScreen>(
        std::move(content), [c, done](size_t) { c->primaryWorker.after(0, [done] { done(std::nullopt); }); }));
}

int SimMobileAds::addAppStateHandler(std::function<void(AppState)> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    int t = nextToken_++;
    stateHandlers_[t] = std::move(fn);
    return t;
}

void SimMobileAds::removeAppStateHandler(int token) {
    std::lock_guard<std::mutex> lock(mutex_);
    stateHandlers_.erase(token);
}

// Screen handlers live in the core and are not covered by the mutex here, so they are added and
// removed on the game thread.
int SimMobileAds::addScreenHandler(std::function<void(bool)> fn) { return core_->addScreenHandler(std::move(fn)); }

void SimMobileAds::removeScreenHandler(int token) { core_->removeScreenHandler(token); }

void SimMobileAds::changeAppState(AppState s) {
    std::vector<std::function<void(AppState)>> handlers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [t, fn] : stateHandlers_) handlers.push_back(fn);
    }
    // The task works on a copy of the handlers made at the time of the change. A handler may
    // therefore add or remove handlers without blocking, but one removed before the task runs is
    // still called for this change.
    core_->primaryWorker.after(0, [handlers, s] {
        for (auto& h : handlers) h(s);
    });
}

}  // namespace dy
