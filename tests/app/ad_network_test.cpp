// Which ad network a run has: the simulated one, or none at all, from the command line, the
// settings file, the embedding's default or boot.json, in that order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "ads/ad_run_state.h"
#include "ads/sdk/ad_sdks.h"
#include "app/ad_settings.h"
#include "app/options_run.h"
#include "game/scene_list.h"

namespace dy::test {
namespace {

namespace fs = std::filesystem;

size_t threadsOfThisProcess() {
    size_t n = 0;
    for (auto& e : fs::directory_iterator("/proc/self/task")) n += e.is_directory();
    return n;
}

// What would show that an ad network was asked for anything.
const char* const kRequestLines[] = {"gathering consent", "Google Mobile Ads", "Loading the", "Banner Ad", "Kelvo"};

TEST(NoAdNetwork, NothingIsMadeOrAskedAndTheStoryGoesOnAsWithoutAds) {
    size_t threadsBefore = threadsOfThisProcess();
    OptionsRun r({"--ad-network", "none", "--autoplay"});
    ASSERT_TRUE(r.started) << r.app->error();
    EXPECT_EQ(r.app->simulatedAds(), nullptr);
    EXPECT_THROW(r.app->ads(), std::logic_error);
    EXPECT_EQ(AdRunState::of(r.rt()).sdks, nullptr);
    size_t overlaysSeen = 0;
    // Through the menu and the first loading screen, where the interstitial would come.
    ASSERT_TRUE(r.runUntil(
        [&] {
            overlaysSeen += r.rt().overlays.size();
            return r.rt().sceneNumber() == kScene1;
        },
        40));
    EXPECT_EQ(overlaysSeen, 0u) << "no banner, no ad screen, no placeholder";
    EXPECT_EQ(threadsOfThisProcess(), threadsBefore) << "no worker threads of a simulated network";
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    ASSERT_EQ(r.countOf("Ads are off"), 1u);
    for (const char* line : kRequestLines) EXPECT_EQ(r.countOf(line), 0u) << line;
    // The go-ahead comes at once, so the menu comes 10 s after the start, not after the
    // boot screen's 6 s of waiting for a network.
    EXPECT_NEAR(r.timeOf("step Loading.StartOpenAd (call)"), OptionsRun::kDt, 1e-6);
    EXPECT_LT(r.timeOf("boot: no go-ahead"), 0);
    EXPECT_NEAR(r.timeOf("load scene 12 \"mainmenu\""), 10 + OptionsRun::kDt, 1.5 * OptionsRun::kDt);
    double loading = r.timeOf("load scene 1 \"loading\"");
    EXPECT_NEAR(r.timeOf("load scene 2 \"scene1\"") - loading, 4.075 + OptionsRun::kDt, 1.5 * OptionsRun::kDt);
}

// A copy of the game's data whose boot screen says there is no ad network.
class BootWithoutAds : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("duckyard-boot-none-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(DUCKYARD_DATA_DIR, dir, fs::copy_options::recursive);
        fs::path boot = dir / "scenes" / "boot.json";
        json doc = readJsonFile(boot.string(), "boot.json");
        int set = 0;
        for (json& o : doc["objects"])
            if (o.contains("components"))
                for (json& c : o["components"])
                    if (c.value("type", "") == "AdCalls") c["adNetwork"] = "none", ++set;
        ASSERT_EQ(set, 1);
        std::ofstream(boot) << doc.dump(1);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(BootWithoutAds, BootJsonDecidesAndTheCommandLineWins) {
    {
        OptionsRun r({"--data", dir.string()});
        ASSERT_TRUE(r.started) << r.app->error();
        EXPECT_EQ(r.app->simulatedAds(), nullptr);
        r.step();
        EXPECT_EQ(r.countOf("Ads are off"), 1u);
        EXPECT_TRUE(r.errors().empty());
    }
    OptionsRun r({"--data", dir.string(), "--ad-network", "sim"});
    ASSERT_TRUE(r.started) << r.app->error();
    ASSERT_NE(r.app->simulatedAds(), nullptr);
    ASSERT_TRUE(r.runUntil([&] { return r.countOf("Google Mobile Ads initialization complete.") > 0; }, 5));
    EXPECT_EQ(r.countOf("Ads are off"), 0u);
}

TEST(AdNetworkChoice, EachSourceOutranksTheNextOne) {
    AdSettings none, silent;
    none.fields = {{"adNetwork", "none"}};
    silent.fields = {{"familiesPolicy", true}};
    struct Case {
        const char* commandLine;
        const AdSettings* settings;
        const char* embedding;
        std::optional<std::string> boot;
        const char* chosen;
    };
    const Case cases[] = {
        {"", &silent, "", std::nullopt, "sim"},  // nobody says: today's simulated network
        {"", &silent, "", "none", "none"},
        {"", &silent, "none", "sim", "none"},    // the web page's own default over boot.json
        {"", &none, "", "sim", "none"},          // the settings file over boot.json
        {"sim", &none, "none", "none", "sim"},   // the command line over everything
        {"none", &silent, "", "sim", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseAdNetwork(c.commandLine, *c.settings, c.embedding, c.boot), c.chosen)
            << "command line '" << c.commandLine << "', embedding '" << c.embedding << "', boot '"
            << c.boot.value_or("-") << "'";
}

TEST(AdNetworkChoice, BootJsonIsPeekedWithoutFailingOnWhatItsLoadReports) {
    EXPECT_EQ(bootAdNetwork(std::string(DUCKYARD_DATA_DIR) + "/scenes/boot.json"), "sim");
    EXPECT_EQ(bootAdNetwork("/nonexistent/boot.json"), std::nullopt);
    fs::path f = fs::temp_directory_path() / ("duckyard-peek-" + std::to_string(::getpid()) + ".json");
    for (const char* text : {"{\"objects\": [{\"name\": \"AdCalls\", \"components\": [{\"type\": \"AdCalls\"}]}]}",
                             "{\"objects\": 3}", "not json", "{\"objects\": [{\"components\": [{\"type\": \"AdCalls\", "
                                                             "\"adNetwork\": 7}]}]}"}) {
        std::ofstream(f) << text;
        EXPECT_EQ(bootAdNetwork(f.string()), std::nullopt) << text;
    }
    fs::remove(f);
}

}  // namespace
}  // namespace dy::test
