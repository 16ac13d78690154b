// The ad manager over the simulated network, whose SDKs answer from their own worker
// threads: start-up, the screens it puts over the game, faults, repeatable runs, and many
// callbacks racing the game thread at once (this file runs under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "ad_rig.h"
#include "ads/sim/dialog_screen.h"
#include "ads/sim/sim_consent.h"
#include "ads/sim/fullscreen_ad_screen.h"
#include "ads/vask_ad_handler.h"

namespace dy::test {
namespace {

using Lines = std::vector<std::string>;

class SimNetwork : public ::testing::Test {
protected:
    SimAdNetwork& start(SimConfig cfg = {}, uint32_t seed = 1) {
        SimAdNetwork& s = rig.useSim(cfg, seed);
        rig.build();
        return s;
    }
    // Frames until `done` holds, at most `seconds` of game time.
    bool runUntil(const std::function<bool()>& done, double seconds = 30) {
        double end = rig.rt->time() + seconds;
        while (!done()) {
            if (rig.rt->time() > end) return false;
            rig.frame();
        }
        return true;
    }
    std::vector<SimScreen*> screens() { return rig.sim->core().screens(); }
    void tap(SimScreen& s, Vec2 px) {
        InputFrame in;
        in.pointer.push_back({PointerAction::down, px.x, px.y, false});
        in.pointer.push_back({PointerAction::up, px.x, px.y, false});
        s.update(0, in, rig.rt->view());
    }
    void wait(SimScreen& s, double seconds) { s.update(seconds, {}, rig.rt->view()); }
    AdCalls& ads() { return *rig.ads; }

    AdRig rig;
};

TEST_F(SimNetwork, StartsUpAndKeepsOneAdOfEachKindLoaded) {
    SimAdNetwork& sim = start();
    ASSERT_TRUE(runUntil([&] { return rig.goAhead(); }, 3));
    EXPECT_TRUE(sim.mobileAds().pauseOnBackground());
    EXPECT_TRUE(sim.mobileAds().eventsOnGameThread());
    EXPECT_EQ(sim.consent().lastRequest().testDeviceIds, (Lines{"SIMULATOR", ""}));
    EXPECT_TRUE(sim.second().testMode());
    ASSERT_TRUE(runUntil([&] { return ads().rewardedAd && ads().appOpenAd; }, 3));
    rig.run(7.5);
    EXPECT_TRUE(ads().interstitial1 && ads().interstitial1->canShow());
    EXPECT_TRUE(ads().isBigBannerLoaded);
    EXPECT_TRUE(sim.second().isInitialized());
    EXPECT_TRUE(sim.second().loaded("Interstitial_Android"));
    EXPECT_TRUE(sim.second().loaded("Rewarded_Android"));
    for (auto& l : rig.lines) EXPECT_NE(l.level, LogLevel::error) << l.text;
}

TEST_F(SimNetwork, TheBigBannerIsNeverSeenUntilTheLoadingScreenAsksForIt) {
    SimAdNetwork& sim = start();
    BannerLayer& layer = *sim.core().banners();
    auto big = [&] {
        for (auto& b : layer.visible())
            if (b->size == BannerSize::mediumRectangle) return true;
        return false;
    };
    // Frame by frame through its load: the layer never has it visible.
    while (!ads().isBigBannerLoaded && rig.rt->time() < 12) {
        rig.frame();
        ASSERT_FALSE(big()) << "at " << rig.rt->time();
    }
    ASSERT_TRUE(ads().isBigBannerLoaded);
    ASSERT_EQ(layer.visible().size(), 1u);  // banner 1 stays up
    EXPECT_EQ(layer.visible()[0]->unitId, AdCalls::kTestBanner);
    VaskAdHandler::showMREC(*rig.rt);
    EXPECT_TRUE(big());
    VaskAdHandler::hideMREC(*rig.rt);
    EXPECT_FALSE(big());
}

TEST_F(SimNetwork, AFullScreenAdHoldsUntilItsCloseButtonIsTappedAndIsThenReplaced) {
    start();
    ASSERT_TRUE(runUntil([&] { return ads().interstitial1 != nullptr; }, 10));
    VaskAdHandler::showSuccessInterstitial(*rig.rt);
    ASSERT_EQ(screens().size(), 1u);
    SimScreen& s = *screens()[0];
    EXPECT_TRUE(s.blocking());
    View v = rig.rt->view();
    Vec2 close = FullScreenAdScreen::closeButton(v).centre();
    EXPECT_FALSE(s.parentTap(v).has_value());
    tap(s, close);  // too early: the button is not there yet
    EXPECT_TRUE(s.blocking());
    wait(s, 2.0);
    ASSERT_TRUE(s.parentTap(v).has_value());
    tap(s, *s.parentTap(v));
    EXPECT_FALSE(s.blocking());
    size_t mark = rig.lines.size();
    ASSERT_TRUE(runUntil([&] { return ads().interstitial1 && ads().interstitial1->canShow(); }, 5));
    EXPECT_EQ(rig.texts(mark).front(), "Interstitial ad1 full screen content closed.");
    EXPECT_TRUE(screens().empty());  // the closed screen is gone from the game
    EXPECT_EQ(std::count(rig.rt->overlays.begin(), rig.rt->overlays.end(), &s), 0);
}

struct FormCase {
    const char* name;
    size_t button;
    bool personalised;
    const char* purposes;  // what the form leaves in IABTCF_PurposeConsents
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class SimConsentForm : public SimNetwork, public ::testing::WithParamInterface<FormCase> {};

TEST_P(SimConsentForm, TheAnswerGivenInTheFormDecides) {
    SimConfig cfg;
    cfg.consent = SimConsent::required;
    SimAdNetwork& sim = start(cfg);
    ASSERT_TRUE(runUntil([&] { return !screens().empty(); }, 3));
    auto* form = dynamic_cast<DialogScreen*>(screens()[0]);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->blocking());
    tap(*form, form->button(rig.rt->view(), GetParam().button).centre());
    EXPECT_FALSE(form->blocking());
    rig.frame();
    EXPECT_TRUE(rig.goAhead());  // the answer is enough for the boot screen
    rig.run(3);
    // Either answer completes the form, as with the real SDK: ads may be requested, and
    // the choice lives in the stored purposes.
    EXPECT_EQ(sim.consent().consentStatus(), ConsentStatus::obtained);
    EXPECT_TRUE(sim.consent().canRequestAds());
    EXPECT_EQ(sim.consent().personalizedAdsAllowed(), GetParam().personalised);
    EXPECT_EQ(sim.consent().stored().purposeConsents, GetParam().purposes);
    EXPECT_EQ(sim.mobileAds().initializeCalls(), 1);
    EXPECT_TRUE(sim.mobileAds().requestConfiguration().nonPersonalizedAds);
    EXPECT_EQ(rig.count("Google Mobile Ads consent updated: Obtained"), 1u);
    EXPECT_EQ(sim.consent().formsShown(), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, SimConsentForm,
                         ::testing::Values(FormCase{"consent", 0, true, "11111111111"},
                                           FormCase{"no_consent", 1, false, "00000000000"}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the simulated consent SDK answers for each --ads consent= setting, before and after
// the update, as the real one does: canRequestAds is false until the update has been
// asked for, then true exactly for the statuses obtained and not required.
struct SdkCase {
    const char* name;
    SimConsent mode;
    ConsentStatus before, after;  // the status before the update is asked for, and after it answered
    bool mayRequest, personalised;
};
void PrintTo(const SdkCase& c, std::ostream* os) { *os << c.name; }

class SimConsentStates : public SimNetwork, public ::testing::WithParamInterface<SdkCase> {};

TEST_P(SimConsentStates, MayRequestAdsOnlyOnceTheStatusAllowsIt) {
    const SdkCase& c = GetParam();
    SimConfig cfg;
    cfg.consent = c.mode;
    SimAdNetwork& sim = rig.useSim(cfg);
    SimConsentSdk& sdk = sim.consent();
    EXPECT_EQ(sdk.consentStatus(), c.before);
    EXPECT_FALSE(sdk.canRequestAds());
    std::atomic<int> answered{0};
    std::atomic<bool> failed{false};
    sdk.requestConsentInfoUpdate({}, [&](std::optional<FormError> e) {
        failed = e.has_value();
        ++answered;
    });
    // Consent from an earlier run counts as soon as the update has been asked for.
    EXPECT_EQ(sdk.canRequestAds(), c.before == ConsentStatus::obtained);
    ASSERT_TRUE(runUntil([&] { return answered > 0; }, 3));
    EXPECT_EQ(failed.load(), c.mode == SimConsent::error);
    EXPECT_EQ(sdk.consentStatus(), c.after);
    EXPECT_EQ(sdk.canRequestAds(), c.mayRequest);
    EXPECT_EQ(sdk.personalizedAdsAllowed(), c.personalised);
    EXPECT_EQ(sdk.privacyOptionsRequired(), c.after == ConsentStatus::obtained || c.after == ConsentStatus::required);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SimConsentStates,
    ::testing::Values(
        SdkCase{"not_required", SimConsent::notRequired, ConsentStatus::unknown, ConsentStatus::notRequired, true, true},
        SdkCase{"obtained", SimConsent::obtained, ConsentStatus::obtained, ConsentStatus::obtained, true, true},
        // Refused in an earlier run: limited, non-personalised ads.
        SdkCase{"denied", SimConsent::denied, ConsentStatus::obtained, ConsentStatus::obtained, true, false},
        SdkCase{"required", SimConsent::required, ConsentStatus::unknown, ConsentStatus::required, false, false},
        SdkCase{"error", SimConsent::error, ConsentStatus::unknown, ConsentStatus::unknown, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimNetwork, TheSecondNetworksRewardedVideoClosedEarlyIsSkippedAndStillRewards) {
    SimConfig cfg;
    cfg.fill = 1;
    start(cfg);
    ASSERT_TRUE(runUntil([&] { return rig.sim->second().loaded("Rewarded_Android"); }, 5));
    ads().isRewardedAdLoaded = false;  // as if the primary network had none
    int rewards = 0;
    ads().ShowRewardedAd([&] { ++rewards; }, [] {});
    ASSERT_EQ(screens().size(), 1u);
    SimScreen& s = *screens()[0];
    wait(s, 2.5);  // past the close button, short of the reward
    tap(s, *s.parentTap(rig.rt->view()));
    ASSERT_TRUE(runUntil([&] { return rewards > 0; }, 3));
    EXPECT_EQ(rig.count("Kelvo show complete: Rewarded_Android SKIPPED"), 1u);
    EXPECT_EQ(rig.count("Kelvo show started: Rewarded_Android"), 1u);
}

TEST_F(SimNetwork, FaultsAreLoggedAndTheGameGoesOn) {
    SimConfig cfg;
    cfg.showThrow = 1;
    cfg.fill = 1;
    start(cfg);
    ASSERT_TRUE(runUntil([&] { return ads().interstitial1 && ads().appOpenAd; }, 10));
    VaskAdHandler::showSuccessInterstitial(*rig.rt);
    VaskAdHandler::ShowOpenAd(*rig.rt);
    EXPECT_TRUE(screens().empty());
    EXPECT_EQ(rig.count("Simulated show failure: the ad activity could not be started."), 2u);
}

struct LoadFaultCase {
    const char* name;
    double fill, loadFail;
    bool online;
    const char* error;
};
void PrintTo(const LoadFaultCase& c, std::ostream* os) { *os << c.name; }

class SimLoadFaults : public SimNetwork, public ::testing::WithParamInterface<LoadFaultCase> {};

TEST_P(SimLoadFaults, AFailedLoadLeavesItsSlotEmpty) {
    const LoadFaultCase& c = GetParam();
    SimConfig cfg;
    cfg.fill = c.fill;
    cfg.loadFail = c.loadFail;
    cfg.consent = SimConsent::obtained;
    rig.services.online = c.online;
    start(cfg);
    rig.run(3);
    if (c.online) {
        EXPECT_TRUE(rig.errorLogged(std::string("app open ad failed to load an ad with error : ") + c.error));
        EXPECT_TRUE(rig.errorLogged(std::string("Rewarded ad failed to load an ad with error : ") + c.error));
        EXPECT_EQ(ads().appOpenAd, nullptr);
    } else {
        // Offline the consent update is never asked for, so nothing starts.
        EXPECT_EQ(rig.sim->mobileAds().initializeCalls(), 0);
        EXPECT_TRUE(rig.goAhead());  // offline: at once
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SimLoadFaults,
                         ::testing::Values(LoadFaultCase{"no_fill", 0, 0, true, "No fill."},
                                           LoadFaultCase{"network_error", 1, 1, true, "Network error."},
                                           LoadFaultCase{"offline", 1, 0, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimNetwork, ASeededRunRepeatsExactly) {
    auto runOnce = [](uint32_t seed) {
        AdRig r;
        SimConfig cfg;
        cfg.fill = 0.5;
        cfg.loadFail = 0.2;
        cfg.slow = 0.2;
        r.useSim(cfg, seed);
        r.build();
        r.run(20);
        for (int i = 0; i < 5; ++i) {
            r.ads->showInterstitial();
            r.run(1);
        }
        std::vector<std::string> out;
        for (auto& l : r.lines) out.push_back(Log::format(l));
        return out;
    };
    auto a = runOnce(7), b = runOnce(7);
    EXPECT_GT(a.size(), 15u);
    EXPECT_EQ(a, b);
}

TEST_F(SimNetwork, ManyCallbacksArrivingAtOnceAllReachTheGameThreadAndLeaveOneAdOfEachKind) {
    SimConfig cfg;
    cfg.latency = 0;  // every answer is due the moment it is asked for
    SimAdNetwork& sim = start(cfg);
    // The start-up's own interstitial and banners first (7 s after the go-ahead): asked for
    // while the race drains, they would replace the interstitial and outnumber the count.
    ASSERT_TRUE(runUntil([&] { return rig.goAhead() && ads().rewardedAd && ads().isBigBannerLoaded; }, 10));
    // The boot screen would open the menu 10 s after its go-ahead, which this rig has not.
    rig.rt->world.destroy(*rig.rt->world.findAny("Loading"));
    // From here the workers race the game thread instead of being waited for.
    sim.core().settle = false;
    constexpr int kRounds = 150;
    for (int i = 0; i < kRounds; ++i) {
        ads().InitializeRemainingAds();  // an interstitial, a banner and a big banner each
        ads().showInterstitial();        // and, while none is loaded, one more of each network's
        if (i % 3 == 0) rig.frame();
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto interstitialsLoaded = [&] {
        size_t n = 0;
        for (auto& l : rig.lines) n += l.text.rfind("Interstitial ad1 loaded with response : ", 0) == 0;
        return n;
    };
    auto requested = [&] { return rig.count("Loading the interstitial ad1."); };
    while ((interstitialsLoaded() < requested() || !ads().isBigBannerLoaded) &&
           std::chrono::steady_clock::now() < deadline)
        rig.frame();
    EXPECT_EQ(interstitialsLoaded(), requested());
    EXPECT_GE(requested(), static_cast<size_t>(kRounds));
    ASSERT_TRUE(ads().interstitial1);
    EXPECT_TRUE(ads().interstitial1->canShow());
    // A big banner replaced before it loaded answers into nothing; the current one loaded
    // hidden, and of all the small banners only the one asked for last is up.
    EXPECT_LE(rig.count("Big Banner Ad Loaded"), static_cast<size_t>(kRounds) + 1);  // + the start-up's
    EXPECT_TRUE(ads().isBigBannerLoaded);
    auto up = sim.core().banners()->visible();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0]->size, BannerSize::banner);
    for (auto& l : rig.lines) EXPECT_NE(l.level, LogLevel::error) << l.text;
}

TEST_F(SimNetwork, ComingBackToTheForegroundShowsTheLoadedAppOpenAd) {
    SimAdNetwork& sim = rig.useSim();
    rig.build([](AdCalls& a) { a.appOpenOnForeground = true; });
    ASSERT_TRUE(runUntil([&] { return ads().IsAppOpenAdAvailable(); }, 3));
    EXPECT_EQ(sim.mobileAds().appStateHandlers(), 1u);
    sim.mobileAds().changeAppState(AppState::background);
    rig.run(0.1);
    EXPECT_TRUE(screens().empty());
    sim.mobileAds().changeAppState(AppState::foreground);
    rig.run(0.1);
    ASSERT_EQ(screens().size(), 1u);
    EXPECT_EQ(rig.texts(rig.lines.size() - 2), (Lines{"App State is Foreground", "Showing app open ad."}));
    rig.rt->world.destroy(ads().gameObject());
    rig.frame();
    EXPECT_EQ(sim.mobileAds().appStateHandlers(), 0u);
}

TEST_F(SimNetwork, TheInspectorAndThePrivacyOptionsOpenOnceThereIsSomethingToShow) {
    SimConfig cfg;
    cfg.consent = SimConsent::obtained;
    start(cfg);
    rig.frame();
    ads().OpenAdInspector();  // the network's start is still under way: refused
    ASSERT_TRUE(runUntil([&] { return rig.goAhead(); }, 3));
    ads().OpenAdInspector();
    ads().OpenPrivacyOptions();
    ASSERT_EQ(screens().size(), 2u);
    for (SimScreen* s : screens()) tap(*s, *s->parentTap(rig.rt->view()));
    rig.run(0.5);
    EXPECT_EQ(rig.count("Ad Inspector failed to open with error: The ad inspector opens once the network has started."),
              1u);
    EXPECT_EQ(rig.count("Ad Inspector opened successfully."), 1u);
    EXPECT_EQ(rig.count("Privacy form opened successfully."), 1u);
    EXPECT_TRUE(rig.sim->consent().canRequestAds());  // the parent agreed again
}

TEST_F(SimNetwork, GoingAwayWithAnswersOnTheWayIsSafe) {
    SimConfig cfg;
    cfg.latency = 0.05;
    start(cfg);
    rig.run(1);
    for (int i = 0; i < 50; ++i) ads().InitializeRemainingAds();
    rig.sim->core().settle = false;
    rig.frame();
    // The rig now takes the network down first, then the runtime with the manager in it.
}

}  // namespace
}  // namespace dy::test
