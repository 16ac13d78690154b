#pragma once
#include <optional>
#include <string>

namespace dy {

// What the publisher of the web page sets for its ads (the web build's ad-settings.json,
// docs/ads.md): the ids live here and never in code.
struct WebAdSettings {
    std::string adNetwork;                // "web", "sim" or "none"; empty: the page's own default
    std::string publisherId;              // "ca-pub-" and digits; empty: no ad is asked for
    bool consentPlatformRequired = true;  // without a consent platform on the page, no ads
    bool testAds = true;                  // the API's test ads (data-adbreak-test)
    std::string frequencyHint;            // e.g. "30s"; empty: the API's own
    std::string bannerSlot, bigBannerSlot;  // AdSense display units; empty: those banners fail
};

// Reads the settings' text (empty text: the defaults). On a mistake, says what and where.
std::optional<std::string> parseWebAdSettings(const std::string& text, WebAdSettings& out);

}  // namespace dy
