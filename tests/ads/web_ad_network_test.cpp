// The web page's ad network through the whole app: the ad manager and its facade as they
// are, the page's ad placement API and consent platform scripted (fake_ad_page.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/web/web_ad_settings.h"
#include "ads/web/web_ads_core.h"
#include "app/game_app.h"
#include "fake_ad_page.h"
#include "game/scene_list.h"
#include "platform/headless/headless_platform.h"
#include "support/log_lines.h"

namespace dy::test {
namespace {

// Sound that says when it was held.
class HeldAudio : public NullAudio {
public:
    HeldAudio() : NullAudio(false) {}
    void hold(bool held) override { holds.push_back(held); }
    std::vector<bool> holds;
};

// The whole app over the page, stepped as the page steps it: the page's answers come
// between frames.
class WebRun : public LogLines {
public:
    explicit WebRun(FakeAdPage& p, bool autoplay = true, int laps = 0) : page(p) {
        services.clock = &real;
        Options o;
        o.trace = true;
        o.autoplay = autoplay;
        o.adNetwork = "web";
        o.laps = laps;
        app = std::make_unique<GameApp>(o, Platform{&renderer, &audio, nullptr, &services}, &page);
        listenTo(rt().log);
        started = app->begin();
    }
    Runtime& rt() { return app->runtime(); }
    bool step() {
        page.pump();
        real += kDt;
        bool going = app->step(kDt, {}, false);
        if (page.adUp) {
            if (adStartGameTime < 0) adStartGameTime = rt().time();
            adEndGameTime = rt().time();
            adRealSeconds += kDt;
        }
        return going;
    }
    // Steps until `done` or `limit` seconds of run time; false at the limit or the run's end.
    template <class F> bool runUntil(F done, double limit) {
        while (!done())
            if (app->elapsed() >= limit || !step()) return false;
        return true;
    }
    void runFor(double seconds) {
        double end = app->elapsed() + seconds;
        while (app->elapsed() < end && step()) {
        }
    }
    bool reaches(int scene, double limit) {
        return runUntil([&] { return rt().sceneNumber() == scene; }, limit);
    }

    static constexpr double kDt = 1.0 / 60;
    FakeAdPage& page;
    NullRenderer renderer;
    HeldAudio audio;
    NullServices services;
    double real = 0;
    std::unique_ptr<GameApp> app;
    bool started = false;
    double adStartGameTime = -1, adEndGameTime = -1, adRealSeconds = 0;
};

TEST(WebAdSettings, AcceptsTheDocumentedFormsAndNamesEveryMistake) {
    struct Case {
        const char* text;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {"", ""},
        {R"({"adNetwork": "web", "publisherId": "ca-pub-1234567890123456", "consentPlatform": "notNeeded",
             "testAds": false, "frequencyHint": "30s", "bannerSlot": "123456", "bigBannerSlot": ""})",
         ""},
        {"[1]", "ad-settings.json: expected an object"},
        {"{", "ad-settings.json: not JSON"},
        {R"({"publisherId": "ca-pub-1\"><script>alert(1)</script>"})", "publisherId: expected ca-pub- and 10 to 20 digits"},
        {R"({"publisherId": "pub-1234567890123456"})", "publisherId: expected ca-pub-"},
        {R"({"bannerSlot": "12/34"})", "bannerSlot: expected 6 to 20 digits"},
        {R"({"frequencyHint": "often"})", "frequencyHint: expected seconds"},
        {R"({"consentPlatform": "maybe"})", "consentPlatform: expected required or notNeeded"},
        {R"({"adNetwork": "admob"})", "adNetwork: expected one of web, sim, none"},
        {R"({"testAds": "yes"})", "testAds: expected true or false"},
        {R"({"publisherID": "ca-pub-1234567890123456"})", "publisherID: not a setting"},
    };
    for (const Case& c : cases) {
        WebAdSettings s;
        auto err = parseWebAdSettings(c.text, s);
        if (!*c.error) {
            EXPECT_EQ(err, std::nullopt) << c.text;
        } else {
            ASSERT_TRUE(err.has_value()) << c.text;
            EXPECT_NE(err->find(c.error), std::string::npos) << *err;
        }
    }
    WebAdSettings s;
    ASSERT_EQ(parseWebAdSettings(cases[1].text, s), std::nullopt);
    EXPECT_FALSE(s.consentPlatformRequired);
    EXPECT_FALSE(s.testAds);
    EXPECT_EQ(s.frequencyHint, "30s");
    WebAdSettings defaults;
    ASSERT_EQ(parseWebAdSettings("", defaults), std::nullopt);
    EXPECT_TRUE(defaults.consentPlatformRequired) << "a page that says nothing needs consent";
    EXPECT_TRUE(defaults.publisherId.empty());
}

// Without the publisher's id (or the page, or with settings that do not read) nothing is
// asked of the page at all, the log says why once, and the story plays as without ads.
TEST(WebAds, WithoutThePublishersIdNothingIsAskedOfThePage) {
    struct Case {
        const char* name;
        const char* settings;
        const char* line;
    };
    const Case cases[] = {
        {"no id", R"({"adNetwork": "web"})", "the web settings name no publisher id"},
        {"no settings", "", "the web settings name no publisher id"},
        {"a mistake", R"({"publisherId": "ca-pub-12"})", "adNetwork web: ad-settings.json: publisherId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAdPage page;
        page.settings = c.settings;
        WebRun r(page);
        ASSERT_TRUE(r.started) << r.app->error();
        ASSERT_TRUE(r.reaches(kScene1, 60));
        EXPECT_TRUE(page.calls.empty()) << page.calls.front();
        EXPECT_EQ(r.countOf(c.line), 1u);
        EXPECT_EQ(r.countOf("Ads are off"), 1u);
        EXPECT_EQ(r.app->adNetwork(), "none");
        EXPECT_NEAR(r.timeOf("load scene 12 \"mainmenu\""), 10 + WebRun::kDt, 1.5 * WebRun::kDt);
    }
}

TEST(WebAds, NativeRunsHaveNoPageToAsk) {
    Options o;
    o.adNetwork = "web";
    NullRenderer renderer;
    NullAudio audio;
    NullServices services;
    GameApp app(o, Platform{&renderer, &audio, nullptr, &services});
    LogLines log;
    log.listenTo(app.runtime().log);
    ASSERT_TRUE(app.begin());
    EXPECT_EQ(app.adNetwork(), "none");
    EXPECT_EQ(app.webAds(), nullptr);
    EXPECT_EQ(log.countOf("adNetwork web: this is not the web page"), 1u);
}

// No call reaches the ad tag before the consent platform allows it; where the page has no
// platform and needs one, none ever does.
TEST(WebAds, NothingIsAskedBeforeConsent) {
    FakeAdPage page;
    page.storedConsent.reset();  // the platform's form, waiting for a parent
    WebRun r(page, false);
    ASSERT_TRUE(r.started);
    r.runFor(1);
    EXPECT_EQ(page.calls, std::vector<std::string>{"listenToConsent"});
    // The platform puts its form up: the boot screen is still waiting, so the game stands
    // still under it, sound and all, until the parent answers.
    page.answerConsent(TcfEvent{"cmpuishown", true, ""});
    r.runFor(0.2);
    double held = r.rt().time();
    r.runFor(6);
    EXPECT_DOUBLE_EQ(r.rt().time(), held) << "the game goes on under the consent form";
    EXPECT_EQ(r.audio.holds, std::vector<bool>{true});
    EXPECT_EQ(page.count("loadTag"), 0u);
    page.answerConsent(TcfEvent{"useractioncomplete", true, "1011000000"});
    r.runFor(0.5);
    EXPECT_GT(r.rt().time(), held);
    EXPECT_EQ(r.audio.holds, (std::vector<bool>{true, false}));
    ASSERT_EQ(page.count("loadTag"), 1u);
    ASSERT_TRUE(page.tag);
    EXPECT_EQ(page.tag->publisherId, "ca-pub-1234567890123456");
    EXPECT_TRUE(page.tag->childDirected);
    EXPECT_FALSE(page.tag->underAgeOfConsent) << "never both tags";
    EXPECT_TRUE(page.tag->nonPersonalized);
    EXPECT_TRUE(page.tag->test) << "test ads unless the settings turn them off";
    // Purposes 1, 3 and 4 were not all consented to: limited ads, and they stay non-personalised.
    EXPECT_EQ(page.nonPersonalizedNow, true);
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
}

TEST(WebAds, ConsentOutcomesDecideWhetherTheTagIsEverLoaded) {
    struct Case {
        const char* name;
        bool platform;
        const char* consentSetting;
        std::optional<TcfEvent> stored;
        bool tagLoaded;
    };
    const Case cases[] = {
        {"stored consent", true, "required", TcfEvent{"tcloaded", true, "1111111111"}, true},
        {"outside the GDPR", true, "required", TcfEvent{"tcloaded", false, ""}, true},
        {"no platform where one is needed", false, "required", std::nullopt, false},
        {"no platform, none needed", false, "notNeeded", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAdPage page;
        page.consentPlatform = c.platform;
        page.storedConsent = c.stored;
        page.settings = std::string(R"({"publisherId": "ca-pub-1234567890123456", "consentPlatform": ")") +
                        c.consentSetting + "\"}";
        WebRun r(page);
        ASSERT_TRUE(r.reaches(kScene1, 60));
        EXPECT_EQ(page.count("loadTag"), c.tagLoaded ? 1u : 0u);
        if (!c.tagLoaded) {
            EXPECT_TRUE(page.calls.empty()) << page.calls.front();
            EXPECT_EQ(r.countOf("no consent platform (__tcfapi)"), 1u);
            EXPECT_LE(r.timeOf("load scene 12 \"mainmenu\""), 15.5 + 2 * WebRun::kDt);
        } else {
            EXPECT_GE(page.count("adBreak next loading screen"), 1u);
        }
        EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    }
}

// Every way a break can end: the story goes on, and only an ad that really covered the game
// held it (and its sound) meanwhile.
class BreakEnding : public ::testing::TestWithParam<const char*> {};

TEST_P(BreakEnding, TheLoadingScreenGoesOnWhateverTheBreakSays) {
    const std::string status = GetParam();
    FakeAdPage page;
    // The boot screen's launch break has no ad; the loading screen's ends as the case says.
    page.breakStatuses = {"frequencyCapped", status};
    WebRun r(page);
    ASSERT_TRUE(r.started);
    ASSERT_TRUE(r.reaches(kScene1, 90)) << "the story stopped at scene " << r.rt().sceneNumber();
    ASSERT_EQ(page.count("adConfig sound on"), 1u);
    EXPECT_EQ(page.count("adBreak start launch"), 1u);
    ASSERT_EQ(page.count("adBreak next loading screen"), 1u);
    EXPECT_EQ(page.breaksDone, 2);
    bool seen = status == "viewed" || status == "dismissed";
    if (seen) {
        EXPECT_DOUBLE_EQ(r.adEndGameTime, r.adStartGameTime) << "game time went on under the ad";
        EXPECT_GE(r.adRealSeconds, (page.adFrames - 1) * WebRun::kDt - 1e-9);
        EXPECT_EQ(r.audio.holds, (std::vector<bool>{true, false}));
    } else {
        EXPECT_LT(r.adStartGameTime, 0);
        EXPECT_TRUE(r.audio.holds.empty());
    }
    // The loading screen lasts its 4.075 s of game time either way.
    double loading = r.lastTimeOf("load scene 1 \"loading\"");
    EXPECT_NEAR(r.timeOf("load scene 2 \"scene1\"") - loading, 4.075 + WebRun::kDt, 1.5 * WebRun::kDt);
    EXPECT_EQ(r.countOf("Ad break 'loading screen' (next) done: " + status), 1u);
    for (const std::string& e : r.errors())
        EXPECT_TRUE(status == "error" || status == "invalid") << e;
    // A break asked for again at the next loading screen: after an ad, a new one stands in
    // the manager's slot; after none, the same one can still be shown.
    r.rt().loadScene(kLoadingScreen);
    ASSERT_TRUE(r.runUntil([&] { return page.count("adBreak next loading screen") == 2; }, r.app->elapsed() + 10));
}

INSTANTIATE_TEST_SUITE_P(Statuses, BreakEnding,
                         ::testing::Values("viewed", "dismissed", "notReady", "timeout", "error", "noAdPreloaded",
                                           "frequencyCapped", "ignored", "other", "invalid"),
                         [](const auto& info) { return std::string(info.param); });

TEST(WebAds, BannersAreDisplayUnitsWhereTheSimulatedNetworkDrawsThem) {
    FakeAdPage page;
    WebRun r(page);
    ASSERT_TRUE(r.reaches(kLoadingScreen, 60));
    ASSERT_TRUE(r.runUntil([&] { return r.rt().time() > r.lastTimeOf("load scene 1 \"loading\"") + 1; }, 80));
    ASSERT_EQ(page.count("addDisplayUnit 1111111111 320x50"), 1u);
    ASSERT_EQ(page.count("addDisplayUnit 2222222222 300x250"), 1u);
    const auto& top = page.areas.at(1), big = page.areas.at(2);
    EXPECT_NEAR(top.y, 0, 0.01) << "banner 1 stands at the top";
    EXPECT_LT(big.x, 0.5f);
    EXPECT_GT(big.y, 0.4f) << "the big banner fills the loading screen's slot at bottom-left";
    EXPECT_TRUE(page.unitsShown.at(2)) << "the loading screen shows the big banner";
    ASSERT_TRUE(r.reaches(kScene1, 90));
    EXPECT_FALSE(page.unitsShown.at(2)) << "and hides it when it goes";
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
}

TEST(WebAds, AScreenTooSmallForAUnitShowsNoneAndNoError) {
    FakeAdPage page;
    page.unitsFit = false;
    WebRun r(page);
    ASSERT_TRUE(r.reaches(kScene1, 90));
    EXPECT_EQ(page.count("addDisplayUnit"), 2u);
    for (auto& [unit, shown] : page.unitsShown) EXPECT_FALSE(shown) << "unit " << unit;
    EXPECT_EQ(r.countOf("The screen is too small for the big banner"), 1u);
    EXPECT_EQ(r.countOf("The screen is too small for a banner"), 1u);
    EXPECT_EQ(r.countOf("Big Banner Ad Loaded"), 0u) << "the loading screen keeps its own panel";
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
}

TEST(WebAds, BannersWithoutASlotAreNeverThereAndTheLogNamesTheSetting) {
    FakeAdPage page;
    page.settings = R"({"publisherId": "ca-pub-1234567890123456"})";
    WebRun r(page);
    ASSERT_TRUE(r.reaches(kScene1, 90));
    EXPECT_EQ(page.count("addDisplayUnit"), 0u);
    EXPECT_GE(r.countOf("bigBannerSlot"), 1u);
    EXPECT_EQ(page.count("adBreak next loading screen"), 1u) << "the breaks need no slot";
}

// The rewarded ad: offered by the API, shown at once, the reward only for an ad watched
// to its end.
TEST(WebAds, ARewardComesOnlyForAnAdWatchedToItsEnd) {
    struct Case {
        const char* status;
        int rewards, closes;
        bool showableAfter;
    };
    const Case cases[] = {{"viewed", 1, 1, false}, {"dismissed", 0, 1, false}, {"frequencyCapped", 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        FakeAdPage page;
        page.breakStatuses = {"frequencyCapped"};
        WebRun r(page, false);
        ASSERT_TRUE(r.runUntil([&] { return r.countOf("step Loading.StartOpenAd") > 0; }, 10));
        page.breakStatuses = {c.status};
        page.breaksDone = 0;
        std::shared_ptr<RewardedAd> ad;
        r.app->webAds()->mobileAds().loadRewarded("unit", [&](std::shared_ptr<RewardedAd> a, std::optional<AdError> e) {
            EXPECT_FALSE(e);
            ad = a;
        });
        ASSERT_TRUE(ad);
        ASSERT_TRUE(ad->canShow());
        int rewards = 0, closes = 0;
        ad->onClosed([&] { ++closes; });
        ad->show([&](Reward) { ++rewards; });
        EXPECT_FALSE(ad->canShow()) << "one break at a time";
        ASSERT_TRUE(r.runUntil([&] { return page.breaksDone == 1; }, r.app->elapsed() + 10));
        EXPECT_EQ(page.count("adBreak reward reward"), 1u);
        EXPECT_EQ(page.count("showReward"), std::string(c.status) == "frequencyCapped" ? 0u : 1u);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(ad->canShow(), c.showableAfter);
        EXPECT_FALSE(page.adUp);
    }
}

// An ad that never says it has gone, or a consent form nobody answers, holds the game for
// two minutes at most: then the story goes on (without ads where consent never came).
TEST(WebAds, APageThatNeverLetsGoHoldsTheGameTwoMinutesAtMost) {
    {
        SCOPED_TRACE("an ad that never ends");
        FakeAdPage page;
        page.breakStatuses = {"frequencyCapped", "viewed"};
        page.adFrames = 1000000;
        WebRun r(page);
        ASSERT_TRUE(r.reaches(kScene1, 300)) << "the story stopped at scene " << r.rt().sceneNumber();
        EXPECT_NEAR(r.adRealSeconds, WebAdsCore::kLongestCover, 1) << "the game waited under the ad meanwhile";
        EXPECT_EQ(r.countOf("did not go in 120 s: the game goes on"), 1u);
        EXPECT_EQ(r.audio.holds, (std::vector<bool>{true, false}));
        EXPECT_TRUE(r.rt().overlays.empty() || !r.rt().overlays.back()->blocking());
    }
    {
        SCOPED_TRACE("a form nobody answers");
        FakeAdPage page;
        page.storedConsent = TcfEvent{"cmpuishown", true, ""};
        WebRun r(page);
        ASSERT_TRUE(r.reaches(kMainMenu, 200));
        EXPECT_GE(r.app->elapsed(), WebAdsCore::kLongestCover);
        EXPECT_EQ(r.countOf("did not go in 120 s: the game goes on"), 1u);
        EXPECT_EQ(page.count("loadTag"), 0u) << "no consent, no ads";
        // Answered later after all: ads start in no run but the next, as on a phone.
        page.answerConsent(TcfEvent{"useractioncomplete", true, "1111111111"});
        r.runFor(2);
        EXPECT_EQ(page.count("loadTag"), 0u);
        EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    }
}

// The whole story with breaks that fail, time out or are capped: it reaches its end buttons.
TEST(WebAds, TheWholeStoryPlaysWithBreaksThatFailTimeOutOrAreCapped) {
    FakeAdPage page;
    page.breakStatuses = {"timeout", "frequencyCapped", "notReady", "viewed", "other", "ignored", "timeout"};
    WebRun r(page, true, 1);
    ASSERT_TRUE(r.started);
    while (r.app->lapsDone() < 1 && r.app->elapsed() < 1200 && r.step()) {
    }
    EXPECT_EQ(r.app->lapsDone(), 1) << "stopped at scene " << r.rt().sceneNumber();
    EXPECT_GE(page.count("adBreak next loading screen"), 5u);
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
}

}  // namespace
}  // namespace dy::test
