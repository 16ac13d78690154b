// The command line people and tests start the game with.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace dy {
namespace {

TEST(CommandLine, NothingGivenKeepsTheDefaults) {
    Options o;
    EXPECT_EQ(parseCommandLine({}, o), std::nullopt);
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.scene.empty());
    EXPECT_FALSE(o.seconds.has_value());
    EXPECT_EQ(o.fps, 60);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
}

TEST(CommandLine, FullHeadlessRunParses) {
    Options o;
    auto err = parseCommandLine({"--headless", "--scene", "3", "--seconds", "12", "--shot", "out.png@2.5", "--shot",
                                 "end.png@12", "--log", "out.log", "--dump", "state.json", "--dump", "mid.json@6",
                                 "--fps", "30", "--seed", "4294967295", "--offline", "--autoplay", "--trace",
                                 "--script", "in.txt", "--data", "/tmp/data", "--size", "800x450"},
                                o);
    ASSERT_EQ(err, std::nullopt) << *err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "3");
    ASSERT_TRUE(o.seconds.has_value());
    EXPECT_EQ(*o.seconds, 12);
    ASSERT_EQ(o.shots.size(), 2u);
    EXPECT_EQ(o.shots[0].file, "out.png");
    EXPECT_EQ(o.shots[0].at, 2.5);
    EXPECT_EQ(o.shots[1].file, "end.png");
    EXPECT_EQ(o.shots[1].at, 12);
    ASSERT_EQ(o.dumps.size(), 2u);
    EXPECT_EQ(o.dumps[0].file, "state.json");
    EXPECT_FALSE(o.dumps[0].at.has_value());  // at exit
    EXPECT_EQ(o.dumps[1].at, 6);
    EXPECT_EQ(o.logFile, "out.log");
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_TRUE(o.offline);
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.script, "in.txt");
    EXPECT_EQ(o.dataDir, "/tmp/data");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 450);
}

TEST(CommandLine, SceneByNameAndAFileNameWithAnAtSign) {
    Options o;
    ASSERT_EQ(parseCommandLine({"--scene", "mainmenu", "--shot", "me@home.png@1"}, o), std::nullopt);
    EXPECT_EQ(o.scene, "mainmenu");
    ASSERT_EQ(o.shots.size(), 1u);
    EXPECT_EQ(o.shots[0].file, "me@home.png");
    EXPECT_EQ(o.shots[0].at, 1);
}

TEST(CommandLine, EndingsAndLapsForLongRuns) {
    Options o;
    EXPECT_EQ(o.endings, (std::vector<std::string>{"replay", "home"}));
    EXPECT_EQ(o.laps, 0);  // no limit
    ASSERT_EQ(parseCommandLine({"--ends", "replay", "--laps", "50"}, o), std::nullopt);
    EXPECT_EQ(o.endings, (std::vector<std::string>{"replay"}));
    EXPECT_EQ(o.laps, 50);
    ASSERT_EQ(parseCommandLine({"--ends", "home,replay,home"}, o), std::nullopt);
    EXPECT_EQ(o.endings, (std::vector<std::string>{"home", "replay", "home"}));
}

TEST(CommandLine, TheAdNetworkAndAStoresSettings) {
    Options o;
    EXPECT_EQ(o.adNetwork, "");  // as the data says
    ASSERT_EQ(parseCommandLine({"--ad-network", "none", "--settings", "data/store-families.json"}, o), std::nullopt);
    EXPECT_EQ(o.adNetwork, "none");
    EXPECT_EQ(o.settingsFile, "data/store-families.json");
    ASSERT_EQ(parseCommandLine({"--ad-network", "sim"}, o), std::nullopt);
    EXPECT_EQ(o.adNetwork, "sim");
}

struct SceneCase {
    const char* given;
    const char* kept;  // as the scene list spells it
};

TEST(CommandLine, ScenesByNumberOrByNameInAnyCase) {
    for (SceneCase c : {SceneCase{"0", "0"}, SceneCase{"13", "13"}, SceneCase{"007", "7"}, SceneCase{"mainmenu", "mainmenu"},
                        SceneCase{"MainMenu", "mainmenu"}, SceneCase{"SCENE1", "scene1"}, SceneCase{"Intro", "intro"}}) {
        Options o;
        auto err = parseCommandLine({"--scene", c.given}, o);
        ASSERT_EQ(err, std::nullopt) << c.given << ": " << *err;
        EXPECT_EQ(o.scene, c.kept) << c.given;
    }
}

// A scene that does not exist is answered with every scene there is, numbers and names, so
// that the next try is the right one.
TEST(CommandLine, AnUnknownSceneListsEveryScene) {
    struct Case {
        const char* given;
        const char* start;
    };
    for (Case c : {Case{"99", "--scene: no scene number 99; the scenes are "},
                   Case{"14", "--scene: no scene number 14; the scenes are "},
                   Case{"-1", "--scene: no scene number -1; the scenes are "},
                   Case{"99999999999999999999", "--scene: no scene number 99999999999999999999; the scenes are "},
                   Case{"scene10", "--scene: no scene named \"scene10\"; the scenes are "},
                   Case{"-", "--scene: no scene named \"-\"; the scenes are "}}) {
        Options o;
        auto err = parseCommandLine({"--scene", c.given}, o);
        ASSERT_TRUE(err.has_value()) << c.given << " accepted";
        EXPECT_EQ(err->rfind(c.start, 0), 0u) << *err;
        EXPECT_EQ(err->substr(std::string(c.start).size()), sceneNumbersAndNames()) << *err;
    }
}

// The list comes from the game's own scene table: the mini game sits between Scenes 4 and
// 5, so numbers and story scenes do not line up, and the intro comes after the menu.
TEST(CommandLine, TheSceneListHasEverySceneWithItsNumber) {
    EXPECT_EQ(sceneNumbersAndNames(),
              "0 boot, 1 loading, 2 scene1, 3 scene2, 4 scene3, 5 scene4, 6 mini1, 7 scene5, 8 scene6, 9 scene7, "
              "10 scene8, 11 scene9, 12 mainmenu, 13 intro");
    Options o;
    for (int n = 0; n <= 13; ++n) EXPECT_EQ(parseCommandLine({"--scene", std::to_string(n)}, o), std::nullopt) << n;
}

// --help and the README give the same list as the game, the README's in the words of its
// `--scene` entry.
TEST(CommandLine, HelpAndReadmeListTheScenesAsTheGameHasThem) {
    std::string help = optionsHelp();
    std::string flat;
    for (size_t i = 0; i < help.size(); ++i) {
        if (help[i] == '\n') {
            while (i + 1 < help.size() && help[i + 1] == ' ') ++i;
            flat += ' ';
        } else {
            flat += help[i];
        }
    }
    EXPECT_NE(flat.find(sceneNumbersAndNames()), std::string::npos) << help;

    std::ifstream in(std::string(DUCKYARD_DATA_DIR) + "/../README.md");
    ASSERT_TRUE(in) << "no README beside the data";
    std::string readme((std::istreambuf_iterator<char>(in)), {}), words;
    for (char ch : readme) words += ch == '\n' ? ' ' : ch;
    std::string squeezed;
    for (char ch : words)
        if (!(ch == ' ' && !squeezed.empty() && squeezed.back() == ' ')) squeezed += ch;
    // Each pair in the README as in the table, in the table's order.
    std::string list = sceneNumbersAndNames();
    size_t at = squeezed.find("`--scene`");
    ASSERT_NE(at, std::string::npos);
    size_t from = 0;
    while (from < list.size()) {
        size_t comma = std::min(list.find(", ", from), list.size());
        std::string pair = list.substr(from, comma - from);
        std::string number = pair.substr(0, pair.find(' ')), name = pair.substr(pair.find(' ') + 1);
        size_t found = squeezed.find(number + " `" + name + "`", at);
        EXPECT_NE(found, std::string::npos) << "the README's --scene entry lacks " << number << " `" << name << "`";
        if (found != std::string::npos) at = found;
        from = comma + 2;
    }
}

struct BadLine {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

void PrintTo(const BadLine& b, std::ostream* os) { *os << b.name; }

TEST(CommandLine, AdsSettingsOverTheSimulatedNetworksDefaults) {
    Options o;
    ASSERT_EQ(parseCommandLine({"--ads", "fill=0.8,latency=0.4,init-fail=2,consent=required,second=fail"}, o),
              std::nullopt);
    EXPECT_EQ(o.ads.fill, 0.8);
    EXPECT_EQ(o.ads.latency, 0.4);
    EXPECT_EQ(o.ads.initFail, 2);
    EXPECT_EQ(o.ads.consent, SimConsent::required);
    EXPECT_FALSE(o.ads.secondOk);
    EXPECT_EQ(o.ads.loadFail, SimConfig{}.loadFail);  // what is not named keeps its default
    // A later --ads adds to the earlier one; a bad one leaves the settings as they were.
    ASSERT_EQ(parseCommandLine({"--ads", "load-fail=0.25,slow=0.1,show-throw=1,consent=denied"}, o), std::nullopt);
    EXPECT_EQ(o.ads.fill, 0.8);
    EXPECT_EQ(o.ads.loadFail, 0.25);
    EXPECT_EQ(o.ads.slow, 0.1);
    EXPECT_EQ(o.ads.showThrow, 1);
    EXPECT_EQ(o.ads.consent, SimConsent::denied);
    EXPECT_TRUE(parseCommandLine({"--ads", "fill=0.1,consent=nope"}, o).has_value());
    EXPECT_EQ(o.ads.fill, 0.8);
}

class CommandLineErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineErrors, EachMistakeGetsItsMessage) {
    Options o;
    auto err = parseCommandLine(GetParam().args, o);
    ASSERT_TRUE(err.has_value()) << "accepted";
    EXPECT_EQ(*err, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineErrors,
    ::testing::Values(
        BadLine{"UnknownOption", {"--bogus"}, "unknown option \"--bogus\""},
        BadLine{"StrayWord", {"--headless", "extra"}, "unknown option \"extra\""},
        BadLine{"SceneWithoutValue", {"--scene"}, "--scene needs a value"},
        BadLine{"SceneEmpty", {"--scene", ""}, "--scene needs a number or a name"},
        BadLine{"SecondsNotANumber", {"--seconds", "abc"}, "--seconds: not a time: abc"},
        BadLine{"SecondsWithUnit", {"--seconds", "12s"}, "--seconds: not a time: 12s"},
        BadLine{"SecondsNegative", {"--seconds", "-1"}, "--seconds: not a time: -1"},
        BadLine{"SecondsNotANumberAtAll", {"--seconds", "nan"}, "--seconds: not a time: nan"},
        BadLine{"FpsZero", {"--fps", "0"}, "--fps: expected 1..1000, got 0"},
        BadLine{"FpsTooHigh", {"--fps", "1001"}, "--fps: expected 1..1000, got 1001"},
        BadLine{"FpsNotANumberAtAll", {"--fps", "nan"}, "--fps: expected 1..1000, got nan"},
        BadLine{"SeedNegative", {"--seed", "-3"}, "--seed: expected a whole number, got -3"},
        BadLine{"SeedFraction", {"--seed", "1.5"}, "--seed: expected a whole number, got 1.5"},
        BadLine{"SeedTooBig", {"--seed", "4294967296"}, "--seed: expected a whole number, got 4294967296"},
        BadLine{"SizeWithoutHeight", {"--size", "800"}, "--size: expected WxH from 160x90 to 8192x8192, got 800"},
        BadLine{"SizeHalf", {"--size", "800x"}, "--size: expected WxH from 160x90 to 8192x8192, got 800x"},
        BadLine{"SizeTooSmall", {"--size", "100x50"}, "--size: expected WxH from 160x90 to 8192x8192, got 100x50"},
        BadLine{"SizeZero", {"--size", "0x0"}, "--size: expected WxH from 160x90 to 8192x8192, got 0x0"},
        BadLine{"SizeTooTall", {"--size", "800x8193"}, "--size: expected WxH from 160x90 to 8192x8192, got 800x8193"},
        BadLine{"ShotWithoutTime", {"--shot", "out.png"}, "--shot: expected FILE@SECONDS, got \"out.png\""},
        BadLine{"ShotBadTime", {"--shot", "out.png@x"}, "--shot: bad time in \"out.png@x\""},
        BadLine{"ShotNegativeTime", {"--shot", "out.png@-2"}, "--shot: bad time in \"out.png@-2\""},
        BadLine{"ShotWithoutFile", {"--shot", "@3"}, "--shot: missing file name in \"@3\""},
        BadLine{"DumpBadTime", {"--dump", "d.json@soon"}, "--dump: bad time in \"d.json@soon\""},
        BadLine{"LogWithoutValue", {"--headless", "--log"}, "--log needs a value"},
        BadLine{"AdsWithoutValue", {"--ads"}, "--ads needs a value"},
        BadLine{"AdsEmpty", {"--ads", ""}, "--ads: expected NAME=VALUE[,NAME=VALUE...]"},
        BadLine{"AdsWithoutEquals", {"--ads", "fill"}, "--ads: expected NAME=VALUE, got \"fill\""},
        BadLine{"AdsTrailingComma", {"--ads", "fill=1,"}, "--ads: expected NAME=VALUE, got \"\""},
        BadLine{"AdsUnknownSetting", {"--ads", "speed=2"},
                "--ads: unknown setting \"speed\" (known: fill, load-fail, latency, slow, show-throw, init-fail, "
                "consent, answer, second, close-after, reward-after)"},
        BadLine{"AdsFillAboveOne", {"--ads", "fill=1.5"}, "--ads: fill: expected a share from 0 to 1, got \"1.5\""},
        BadLine{"AdsFillNotANumber", {"--ads", "fill=lots"}, "--ads: fill: expected a share from 0 to 1, got \"lots\""},
        BadLine{"AdsLatencyNegative", {"--ads", "latency=-1"},
                "--ads: latency: expected seconds from 0 to 600, got \"-1\""},
        BadLine{"AdsInitFailFraction", {"--ads", "init-fail=1.5"},
                "--ads: init-fail: expected a whole number of failed starts, got \"1.5\""},
        BadLine{"AdsConsentUnknown", {"--ads", "consent=maybe"},
                "--ads: consent: expected required, obtained, not-required, denied or error, got \"maybe\""},
        BadLine{"AdsSecondUnknown", {"--ads", "second=sometimes"}, "--ads: second: expected ok or fail, got \"sometimes\""},
        BadLine{"AdNetworkUnknown", {"--ad-network", "admob"}, "--ad-network: expected sim, none or web, got \"admob\""},
        BadLine{"AdNetworkWithoutValue", {"--ad-network"}, "--ad-network needs a value"},
        BadLine{"SettingsEmpty", {"--settings", ""}, "--settings needs a file"},
        BadLine{"EndsUnknown", {"--ends", "replay,rate"}, "--ends: expected replay or home, got \"rate\""},
        BadLine{"EndsEmpty", {"--ends", ""}, "--ends: expected replay or home, got \"\""},
        BadLine{"EndsTrailingComma", {"--ends", "home,"}, "--ends: expected replay or home, got \"\""},
        BadLine{"LapsZero", {"--laps", "0"}, "--laps: expected a whole number from 1, got 0"},
        BadLine{"LapsFraction", {"--laps", "2.5"}, "--laps: expected a whole number from 1, got 2.5"}),
    [](const ::testing::TestParamInfo<BadLine>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace dy
