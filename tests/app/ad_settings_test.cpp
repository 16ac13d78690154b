// A store's configuration laid over boot.json's ad manager: what it may set, the one-line
// errors of a file that is wrong, and the fields reaching the running manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "ads/ad_calls.h"
#include "app/ad_settings.h"
#include "app/all_components.h"
#include "app/options_run.h"

namespace dy::test {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
protected:
    SettingsFile() { registerGameComponents(reg); }
    ~SettingsFile() override { fs::remove(file); }
    std::string write(const std::string& text) {
        std::ofstream(file) << text;
        return file.string();
    }
    fs::path file = fs::temp_directory_path() / ("duckyard-settings-" + std::to_string(::getpid()) + ".json");
    ComponentRegistry reg;
};

TEST_F(SettingsFile, TheShippedStoreConfigurationLoadsAndNamesWhatIsLeftToFillIn) {
    AdSettings s;
    std::string store = std::string(DUCKYARD_DATA_DIR) + "/store-families.json";
    ASSERT_EQ(loadAdSettings(store, reg, s), std::nullopt);
    EXPECT_EQ(s.fields.at("familiesPolicy"), true);
    EXPECT_EQ(s.fields.at("TestAds"), false);
    for (const char* id : {"Admob_Banner_Android1", "Admob_Interstitial_Android", "Admob_Big_Banner_Android",
                           "Admob_Rewarded_Android", "Admob_App_Open_ID1", "KelvoIdAndroid"})
        EXPECT_NE(s.placeholders.find(id), std::string::npos) << id;
}

TEST_F(SettingsFile, EachMistakeIsOneLineNamingTheField) {
    struct Case {
        const char* text;
        const char* message;  // after "FILE: "
    };
    const Case cases[] = {
        {R"({"AdCalls": {"TestAds": "no"}})", "AdCalls.TestAds: expected true or false"},
        {R"({"AdCalls": {"familyPolicy": true}})", "AdCalls.familyPolicy: unknown field"},
        {R"({"AdCalls": {"adNetwork": "real"}})", "AdCalls.adNetwork: expected one of sim, none, web, got \"real\""},
        {R"({"AdCalls": {"maxAdContentRating": "X"}})",
         "AdCalls.maxAdContentRating: expected one of unspecified, G, PG, T, MA, got \"X\""},
        {R"({"AdCalls": {"_consentController": "Other"}})",
         "AdCalls._consentController: names an object of the boot screen, not a setting"},
        {R"({"AdCalls": {"type": "Loading"}})", "AdCalls.type: unknown field"},
        {R"({"AdCalls": {}, "Loading": {"parentalGate": false}})", "Loading: unknown field"},
        {R"({"Ads": {"TestAds": false}})", "Ads: unknown field"},
        {R"({})", "AdCalls: missing (the ad manager's fields to set)"},
        {R"({"AdCalls": [true]})", "AdCalls: expected an object"},
        {R"([1, 2])", "(document): expected an object"},
    };
    for (const Case& c : cases) {
        AdSettings s;
        std::string f = write(c.text);
        EXPECT_EQ(loadAdSettings(f, reg, s), f + ": " + c.message) << c.text;
        EXPECT_TRUE(s.fields.empty()) << "nothing of a bad file is kept: " << c.text;
    }
    AdSettings s;
    std::optional<std::string> broken = loadAdSettings(write("{\"AdCalls\": {"), reg, s);
    ASSERT_TRUE(broken.has_value());
    EXPECT_EQ(broken->rfind(file.string() + ": (document): parse error", 0), 0u) << *broken;
    EXPECT_EQ(broken->find('\n'), std::string::npos);
    EXPECT_EQ(loadAdSettings("/nonexistent/store.json", reg, s), "/nonexistent/store.json: cannot open file");
}

// The run's own manager: what the file names over boot.json's, the rest as boot.json has it.
TEST_F(SettingsFile, ItsFieldsReachTheManagerOverBootJsonAndABadOneStopsTheStart) {
    {
        std::string f = write(R"({"AdCalls": {"familiesPolicy": true, "_bannerPosition1": "bottom", "TwoBanners": true}})");
        OptionsRun r({"--settings", f, "--ad-network", "none"});
        ASSERT_TRUE(r.started) << r.app->error();
        auto* ads = dynamic_cast<AdCalls*>(AdRunState::of(r.rt()).manager);
        ASSERT_NE(ads, nullptr);
        EXPECT_TRUE(ads->familiesPolicy);
        EXPECT_EQ(ads->_bannerPosition1, AdPosition::bottom);
        EXPECT_TRUE(ads->TwoBanners);
        EXPECT_EQ(ads->adNetwork, AdNetworkChoice::none);  // the command line's, laid over too
        // Not named in the file: boot.json's.
        EXPECT_TRUE(ads->TestAds);
        EXPECT_EQ(ads->_bannerPosition2, AdPosition::bottom);
        EXPECT_EQ(ads->Admob_Rewarded_Android, "ca-app-pub-REPLACE/rewarded");
    }
    std::string f = write(R"({"AdCalls": {"TestAds": 0}})");
    OptionsRun r({"--settings", f});
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.app->error(), f + ": AdCalls.TestAds: expected true or false");
}

}  // namespace
}  // namespace dy::test
