// What the page's address may set: the whitelisted options, checked by the command line's
// own parser, and nothing that names a file.
#include <gtest/gtest.h>

#include "app/web/page_options.h"

namespace dy {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(PageOptions, TheStoryRunOfTheBrowserTest) {
    PageOptions o;
    auto err = parsePageOptions({{"autoplay", ""}, {"steps", "8"}, {"laps", "1"}, {"log", ""}, {"seed", "7"},
                                 {"ends", "home"}, {"ads", "fill=0.5"}, {"scene", "scene1"}, {"offline", ""},
                                 {"texture-mb", "24"}},
                                o);
    ASSERT_EQ(err, std::nullopt) << *err;
    EXPECT_TRUE(o.game.autoplay);
    EXPECT_EQ(o.steps, 8);
    EXPECT_EQ(o.game.laps, 1);
    EXPECT_TRUE(o.log);
    EXPECT_EQ(o.game.seed, 7u);
    EXPECT_EQ(o.game.endings, (std::vector<std::string>{"home"}));
    EXPECT_EQ(o.game.ads.fill, 0.5);
    EXPECT_EQ(o.game.scene, "scene1");
    EXPECT_TRUE(o.game.offline);
    EXPECT_EQ(o.textureBudgetMB, 24);
}

TEST(PageOptions, NothingFromTheAddressNamesAFileAndStrangersAreIgnored) {
    PageOptions o;
    auto err = parsePageOptions({{"shot", "/tmp/x.png@1"}, {"log", "/tmp/out.log"}, {"dump", "/tmp/d.json"},
                                 {"script", "/data/../etc/passwd"}, {"data", "/"}, {"utm_source", "mail"},
                                 {"--headless", ""}, {"size", "10x10"}},
                                o);
    ASSERT_EQ(err, std::nullopt) << *err;
    EXPECT_TRUE(o.game.shots.empty());
    EXPECT_TRUE(o.game.dumps.empty());
    EXPECT_TRUE(o.game.logFile.empty());
    EXPECT_TRUE(o.game.script.empty());
    EXPECT_TRUE(o.game.dataDir.empty());
    EXPECT_FALSE(o.game.headless);
    EXPECT_EQ(o.game.width, 1280);
    EXPECT_TRUE(o.log) << "?log only sends the diagnostic lines to the console";
    EXPECT_EQ(o.steps, 0);
}

TEST(PageOptions, ThePageHasNoAdNetworkUnlessItsAddressAsks) {
    PageOptions plain;
    ASSERT_EQ(parsePageOptions({{"autoplay", ""}}, plain), std::nullopt);
    EXPECT_EQ(plain.game.adNetwork, "");
    EXPECT_EQ(plain.game.adNetworkDefault, "none");
    EXPECT_EQ(defaultPageOptions().game.adNetworkDefault, "none") << "a mistyped address plays without ads too";
    EXPECT_TRUE(plain.settings.empty());
    PageOptions asked;
    ASSERT_EQ(parsePageOptions({{"ads-network", "sim"}, {"settings", "store-families"}}, asked), std::nullopt);
    EXPECT_EQ(asked.game.adNetwork, "sim");
    EXPECT_EQ(asked.settings, "store-families");
    EXPECT_TRUE(asked.game.settingsFile.empty()) << "the page, not the address, knows where the data lies";
}

TEST(PageOptions, MistakesAreReported) {
    const Pairs cases[] = {
        {{"steps", "0"}}, {{"steps", "65"}}, {{"steps", "8x"}}, {{"steps", ""}}, {{"texture-mb", "4"}},
        {{"seed", "many"}}, {{"scene", ""}}, {{"laps", "-1"}}, {{"ads", "fill=2"}}, {{"ends", "sideways"}},
        {{"ads-network", "admob"}}, {{"ads-network", ""}}, {{"settings", "../../etc/passwd"}}, {{"settings", ""}},
    };
    for (const Pairs& c : cases) {
        PageOptions o;
        EXPECT_NE(parsePageOptions(c, o), std::nullopt) << c[0].first << "=" << c[0].second;
    }
}

TEST(PageOptions, TheQueryLinesSplitIntoPairs) {
    EXPECT_EQ(splitPageQuery("autoplay\t\nads\tfill=0.5,latency=1\nsteps\t8\n"),
              (Pairs{{"autoplay", ""}, {"ads", "fill=0.5,latency=1"}, {"steps", "8"}}));
    EXPECT_EQ(splitPageQuery(""), Pairs{});
    EXPECT_EQ(splitPageQuery("bare\n\n"), (Pairs{{"bare", ""}}));
}

}  // namespace
}  // namespace dy
