// The store configuration for children's apps (data/store-families.json) over a whole story
// the bot plays on the simulated network: the families rules of docs/ads.md hold at every
// frame and in every request the game makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ads/ad_run_state.h"
#include "ads/sim/fullscreen_ad_screen.h"
#include "ads/sim/sim_ad_network.h"
#include "app/options_run.h"
#include "game/scene_list.h"

namespace dy::test {
namespace {

// The request configuration the network held when each request went out.
struct Request {
    std::string kind, unitId;
    RequestConfiguration config;
};

// The simulated primary network, with every request written down as it goes out.
class RecordingMobileAds : public MobileAds {
public:
    explicit RecordingMobileAds(SimMobileAds& inner) : in_(inner) {}
    std::vector<Request> requests;

    void setAppPauseOnBackground(bool on) override { in_.setAppPauseOnBackground(on); }
    void setRaiseAdEventsOnGameThread(bool on) override { in_.setRaiseAdEventsOnGameThread(on); }
    void setRequestConfiguration(const RequestConfiguration& c) override { in_.setRequestConfiguration(c); }
    void initialize(std::function<void(std::optional<InitializationStatus>)> done) override {
        in_.initialize(std::move(done));
    }
    std::unique_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size, AdPosition pos,
                                             bool hidden) override {
        note("banner", unitId);
        return in_.createBanner(unitId, size, pos, hidden);
    }
    void loadInterstitial(const std::string& unitId, AdLoadCallback<InterstitialAd> done) override {
        note("interstitial", unitId);
        in_.loadInterstitial(unitId, std::move(done));
    }
    void loadRewarded(const std::string& unitId, AdLoadCallback<RewardedAd> done) override {
        note("rewarded", unitId);
        in_.loadRewarded(unitId, std::move(done));
    }
    void loadAppOpen(const std::string& unitId, ScreenOrientation o, AdLoadCallback<AppOpenAd> done) override {
        note("app open", unitId);
        in_.loadAppOpen(unitId, o, std::move(done));
    }
    void openAdInspector(std::function<void(std::optional<AdError>)> done) override { in_.openAdInspector(std::move(done)); }
    int addAppStateHandler(std::function<void(AppState)> fn) override { return in_.addAppStateHandler(std::move(fn)); }
    void removeAppStateHandler(int token) override { in_.removeAppStateHandler(token); }
    int addScreenHandler(std::function<void(bool)> fn) override { return in_.addScreenHandler(std::move(fn)); }
    void removeScreenHandler(int token) override { in_.removeScreenHandler(token); }

private:
    void note(const char* kind, const std::string& unitId) { requests.push_back({kind, unitId, in_.requestConfiguration()}); }
    SimMobileAds& in_;
};

// The simulated second network, with the privacy signals it held at each load and show.
class RecordingSecondNetwork : public SecondNetwork {
public:
    explicit RecordingSecondNetwork(SimSecondNetwork& inner) : in_(inner) {}
    std::vector<std::map<std::string, bool>> signalsAtRequest;

    void initialize(const std::string& gameId, bool testMode, std::shared_ptr<SecondNetworkListener> l) override {
        in_.initialize(gameId, testMode, std::move(l));
    }
    bool isInitialized() const override { return in_.isInitialized(); }
    void load(const std::string& placement) override {
        note();
        in_.load(placement);
    }
    void show(const std::string& placement) override {
        note();
        in_.show(placement);
    }
    void setMetaData(const SecondNetworkMetaData& m) override { in_.setMetaData(m); }

private:
    // The latest value of each "category.key" the game has set.
    void note() {
        std::map<std::string, bool> now;
        for (const SecondNetworkMetaData& m : in_.metaData())
            for (const auto& [key, value] : m.values) now[m.category + "." + key] = value;
        signalsAtRequest.push_back(std::move(now));
    }
    SimSecondNetwork& in_;
};

TEST(StoreFamilies, TheFamiliesRulesHoldThroughAWholeStoryOverTheSimulatedNetwork) {
    OptionsRun r({"--autoplay", "--laps", "1", "--settings", std::string(DUCKYARD_DATA_DIR) + "/store-families.json"});
    ASSERT_TRUE(r.started) << r.app->error();
    SimAdNetwork& sim = r.app->ads();
    RecordingMobileAds primary(sim.mobileAds());
    RecordingSecondNetwork second(sim.second());
    AdSdks recorded{&primary, &sim.consent(), &second};
    AdRunState::of(r.rt()).sdks = &recorded;  // the manager takes them on its first frame

    size_t mostOnScreen = 0, framesWithBigBanner = 0, fullScreenFrames = 0, fullScreenAtLaunch = 0;
    bool menuSeen = false;
    double limit = 900;
    while (r.rt().time() < limit && r.step()) {
        menuSeen = menuSeen || r.rt().sceneNumber() == kMainMenu;
        // What the child sees: a full-screen ad covers the whole game, banners included
        // (the network draws it above them); otherwise every visible banner counts.
        size_t fullScreen = 0, banners = 0;
        for (SimScreen* s : sim.core().screens()) fullScreen += dynamic_cast<FullScreenAdScreen*>(s) != nullptr;
        for (const auto& b : sim.core().banners()->visible()) {
            ++banners;
            framesWithBigBanner += b->size == BannerSize::mediumRectangle;
        }
        size_t onScreen = fullScreen ? fullScreen : banners;
        fullScreenFrames += fullScreen > 0;
        fullScreenAtLaunch += fullScreen > 0 && !menuSeen;
        if (onScreen > 1 && mostOnScreen <= 1)
            ADD_FAILURE() << onScreen << " ads on screen at " << r.rt().time() << " s in scene " << r.rt().sceneNumber();
        mostOnScreen = std::max(mostOnScreen, onScreen);
    }
    AdRunState::of(r.rt()).sdks = &sim.sdks();
    ASSERT_EQ(r.app->lapsDone(), 1) << "the bot did not reach the end buttons by " << r.rt().time() << " s";
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();

    // No full-screen ad at launch: none is even asked for, and none covers the boot screen.
    EXPECT_EQ(fullScreenAtLaunch, 0u);
    EXPECT_EQ(r.countOf("No app open ad at launch under the families policy."), 1u);
    EXPECT_EQ(r.countOf("Showing app open ad."), 0u);
    // One ad on screen at a time, with the big banner and the interstitials really shown.
    EXPECT_EQ(mostOnScreen, 1u);
    EXPECT_GT(framesWithBigBanner, 0u);
    EXPECT_GT(fullScreenFrames, 0u);
    // Every request child-directed, under age, general audience, not personalised, and for
    // the store's own units rather than the network's test units.
    ASSERT_GE(primary.requests.size(), 5u);
    for (const Request& q : primary.requests) {
        EXPECT_NE(q.kind, "app open");
        EXPECT_EQ(q.unitId.rfind("ca-app-pub-REPLACE/", 0), 0u) << q.kind << " " << q.unitId;
        EXPECT_EQ(q.config.tagForChildDirectedTreatment, ChildDirectedTag::yes) << q.kind;
        EXPECT_TRUE(q.config.tagForUnderAgeOfConsent) << q.kind;
        EXPECT_EQ(q.config.maxAdContentRating, MaxAdContentRating::G) << q.kind;
        EXPECT_TRUE(q.config.nonPersonalizedAds) << q.kind;
    }
    ASSERT_FALSE(second.signalsAtRequest.empty());
    for (const auto& signals : second.signalsAtRequest) {
        EXPECT_EQ(signals.count("privacy.childDirected") && signals.at("privacy.childDirected"), true);
        EXPECT_EQ(signals.count("privacy.nonPersonalized") && signals.at("privacy.nonPersonalized"), true);
        EXPECT_FALSE(signals.count("gdpr.consent") && signals.at("gdpr.consent")) << "consent to personalised ads";
    }
}

}  // namespace
}  // namespace dy::test
