#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ad_placement_page.h"
#include "ads/screen_handlers.h"
#include "runtime/overlay.h"
#include "web_ad_settings.h"

namespace dy {

class Runtime;

// While an ad of the page covers the game (from beforeAd to afterAd, or while the consent
// platform's form waits for the answer the boot screen asked for), the game stands still as
// under a phone's full-screen ad: no frames, no input. It draws nothing: the page's own ad
// lies over the canvas.
class PageCoverScreen : public Overlay {
public:
    bool blocking() const override { return true; }
    void update(double realDt, const InputFrame&, const View&) override {
        if (tick) tick(realDt);
    }
    void draw(Renderer&, const View&) override {}
    std::function<void(double realDt)> tick;
};

// What the web network's three SDKs share: the page, the publisher's settings, the screen
// handlers, and whether the page's ad covers the game. Game thread only (the page has one).
class WebAdsCore {
public:
    WebAdsCore(Runtime& rt, AdPlacementPage& page, WebAdSettings settings);
    WebAdsCore(const WebAdsCore&) = delete;
    WebAdsCore& operator=(const WebAdsCore&) = delete;

    Runtime& rt() { return rt_; }
    AdPlacementPage& page() { return page_; }
    const WebAdSettings& settings() const { return settings_; }
    void info(const std::string& line);

    // The game goes still under the page's ad or form; covers nest (an ad during a form).
    // A page whose ad or form never says it has gone (a broken script, a form closed
    // without an answer) must not hold the game for good: after kLongestCover of real time
    // the game goes on, and `onCoverGivenUp` tells whoever covered it.
    // cover() returns the spell it belongs to; an uncover() of a spell given up on is none.
    int cover();
    void uncover(int spell);
    bool covered() const { return covers_ > 0; }
    static constexpr double kLongestCover = 120;
    std::vector<std::function<void()>> onCoverGivenUp;

    int addScreenHandler(std::function<void(bool)> fn) { return screenHandlers_.add(std::move(fn)); }
    void removeScreenHandler(int token) { screenHandlers_.remove(token); }

    // Before the runtime goes: from then on answers from the page reach nothing (every
    // callback the page is given checks life() first) and nothing touches the runtime, while
    // the ad manager, which goes with the runtime, may still hold ads and banners of ours.
    void detach();
    bool attached() const { return alive_ != nullptr; }
    std::weak_ptr<bool> life() const { return alive_; }

    bool started = false;  // the ad tag loaded and the API ready
    bool toldNoBannerSlot = false, toldNoBigBannerSlot = false, toldBannerTooBig = false, toldBigBannerTooBig = false;

private:
    Runtime& rt_;
    AdPlacementPage& page_;
    WebAdSettings settings_;
    PageCoverScreen screen_;
    int covers_ = 0;
    int spell_ = 0;  // counts the spells given up on
    double coveredFor_ = 0;
    ScreenHandlers screenHandlers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Calls `fn` only while the network that gave it out still exists.
template <class... A, class F>
std::function<void(A...)> whileAlive(const WebAdsCore& core, F fn) {
    return [life = core.life(), fn = std::move(fn)](A... a) {
        if (life.lock()) fn(a...);
    };
}

}  // namespace dy
