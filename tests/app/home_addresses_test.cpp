// The data's relative addresses (the full privacy policy) opened beside the game's page.
#include <gtest/gtest.h>

#include "app/home_addresses.h"
#include "platform/headless/headless_platform.h"

namespace dy {
namespace {

TEST(HomeAddresses, ARelativeAddressIsThePageBesideTheGamesOwn) {
    struct Case {
        const char* home;
        const char* address;
        const char* opened;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/", "privacy.html", "http://127.0.0.1:8080/privacy.html"},
        {"https://example.org/games/duckyard/index.html?autoplay&steps=8#x", "privacy.html",
         "https://example.org/games/duckyard/privacy.html"},
        {"https://example.org/games/duckyard/?scene=mainmenu", "privacy.html",
         "https://example.org/games/duckyard/privacy.html"},
        {"https://example.org", "privacy.html", "https://example.org/privacy.html"},
        {"https://example.org/games/duckyard/", "/legal/privacy.html", "https://example.org/legal/privacy.html"},
        {"file:///home/me/duckyard/web/", "privacy.html", "file:///home/me/duckyard/web/privacy.html"},
        // Addresses with a scheme stand as they are, and so does everything without a home.
        {"https://example.org/game/", "https://play.google.com/store/apps/details?id=x",
         "https://play.google.com/store/apps/details?id=x"},
        {"https://example.org/game/", "mailto:us@example.org", "mailto:us@example.org"},
        {"", "privacy.html", "privacy.html"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolveAddress(c.home, c.address), c.opened) << c.home << " + " << c.address;
}

TEST(HomeAddresses, TheServicesOpenResolvedAddressesAndPassTheRestThrough) {
    NullServices inner;
    double clock = 12.5;
    inner.clock = &clock;
    HomeAddresses s(inner, "http://127.0.0.1:8080/index.html");
    s.openUrl("privacy.html");
    s.openUrl("https://play.google.com/x");
    EXPECT_EQ(inner.opened, (std::vector<std::string>{"http://127.0.0.1:8080/privacy.html", "https://play.google.com/x"}));
    EXPECT_EQ(s.realTime(), 12.5);
    EXPECT_EQ(s.packageId(), inner.packageId());
    s.quit();
    EXPECT_TRUE(inner.quitRequested);
}

}  // namespace
}  // namespace dy
