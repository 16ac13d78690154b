#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ads/sdk/mobile_ads.h"

namespace dy {

// What a web page offers the game for ads: the H5 Games Ad Placement API of the AdSense tag
// (adConfig, adBreak), AdSense display units for banners, and the page's consent platform
// through the IAB TCF v2 API (__tcfapi). The web build serves it from the page's script;
// tests script it. The page has one thread: every callback comes on it, between frames or
// inside a call, never during another callback of the same break.

// The attributes the page's ad tag carries (see docs/ads.md for where each is documented).
struct AdTag {
    std::string publisherId;         // data-ad-client and the script's ?client=, "ca-pub-..."
    bool childDirected = true;       // data-tag-for-child-directed-treatment="1"
    bool underAgeOfConsent = false;  // data-tag-for-under-age-of-consent="1" (child-directed wins)
    bool nonPersonalized = true;     // adsbygoogle.requestNonPersonalizedAds = 1
    bool test = false;               // data-adbreak-test="on": the API's test ads
    std::string frequencyHint;       // data-ad-frequency-hint, e.g. "30s"; empty: the API's own
};

// adBreak's placement types the game uses.
enum class BreakType { start, next, reward };
std::string_view breakTypeName(BreakType t);

// One adBreak's callbacks, as the API documents them. adBreakDone always comes last, with
// the placement's breakStatus ("viewed", "dismissed", "notReady", "timeout", "error",
// "noAdPreloaded", "frequencyCapped", "ignored", "other", "invalid"...).
struct AdBreakCalls {
    std::function<void()> beforeAd;      // the ad is about to cover the game
    std::function<void()> afterAd;       // it has gone
    std::function<void()> beforeReward;  // a rewarded ad is there; showReward() shows it
    std::function<void()> adDismissed;   // a rewarded ad closed before its end: no reward
    std::function<void()> adViewed;      // a rewarded ad watched to its end
    std::function<void(const std::string& status)> adBreakDone;
};

// One event of the consent platform's addEventListener.
struct TcfEvent {
    std::string eventStatus;          // "tcloaded", "cmpuishown", "useractioncomplete"
    std::optional<bool> gdprApplies;  // missing: the platform does not know
    std::string purposeConsents;      // '1' or '0' for purposes 1, 2, 3...
};

class AdPlacementPage {
public:
    virtual ~AdPlacementPage() = default;

    // The publisher's web settings (the web build's ad-settings.json), as text; empty when
    // the page has none.
    virtual std::string settingsText() = 0;

    // Puts the AdSense tag, with its attributes, into the page (once; a second call after a
    // failed load tries again). `done(false)` when the script could not be loaded.
    virtual void loadTag(const AdTag& tag, std::function<void(bool loaded)> done) = 0;
    // adsbygoogle.requestNonPersonalizedAds, for the requests that follow.
    virtual void setNonPersonalized(bool on) = 0;
    // adConfig({preloadAdBreaks: 'on', sound, onReady}).
    virtual void adConfig(bool soundOn, std::function<void()> onReady) = 0;
    // adBreak({type, name, ...calls}). Returns the break's number, for showReward.
    virtual int adBreak(BreakType type, const std::string& name, AdBreakCalls calls) = 0;
    // Calls the showAdFn that break `id`'s beforeReward was given.
    virtual void showReward(int id) = 0;

    // An AdSense display unit (<ins class="adsbygoogle" data-ad-slot>) of w x h CSS pixels,
    // standing in `area` (shares of the game's canvas, 0..1 each way) at the side or corner
    // `pos` names: bottomLeft puts its bottom-left corner on the area's, top centres it
    // along the area's top edge. `done(true)` once filled, `done(false)` when AdSense has
    // none (data-ad-status "unfilled") or the unit could not be made, and no answer
    // (nullopt) when the screen is too small for the unit's size there: an ad is never
    // scaled. Returns its number.
    struct Area {
        float x = 0, y = 0, w = 1, h = 1;
    };
    virtual int addDisplayUnit(const std::string& slot, int w, int h, AdPosition pos, Area area,
                               std::function<void(std::optional<bool> filled)> done) = 0;
    virtual void showDisplayUnit(int id, bool shown) = 0;
    virtual void removeDisplayUnit(int id) = 0;

    // window.__tcfapi is there.
    virtual bool hasConsentPlatform() = 0;
    // __tcfapi('addEventListener', 2, ...): each event, for as long as the page lives.
    virtual void listenToConsent(std::function<void(const TcfEvent&)> fn) = 0;
};

}  // namespace dy
