#pragma once
#include <functional>
#include <string>

#include "sim_drawing.h"
#include "sim_screen.h"

namespace dy {

// A full-screen test ad over the whole game. Its close button appears after a short wait;
// a rewarded one earns its reward when it has run long enough.
class FullScreenAdScreen : public SimScreen {
public:
    struct Content {
        std::string network;  // "Primary network", "Kelvo"
        std::string kind;     // "Interstitial", "Rewarded", "App open"
        std::string unit;     // unit id or placement
        double closeAfter = 2;
        double rewardAfter = 0;  // 0: no reward
    };
    struct Events {
        std::function<void()> earned;                   // the reward time was reached
        std::function<void(bool fullyWatched)> closed;  // the close button was tapped
        std::function<void()> clicked;                  // the ad itself was tapped
    };
    FullScreenAdScreen(Content content, Events events);

    void update(double realDt, const InputFrame& in, const View& v) override;
    void draw(Renderer& r, const View& v) override;
    std::optional<Vec2> parentTap(const View& v) const override;

    bool canClose() const { return shownFor_ >= content_.closeAfter; }
    static Box closeButton(const View& v);
    static Box adBody(const View& v);

private:
    Content content_;
    Events events_;
    double shownFor_ = 0;
    bool earned_ = false;
    TapArea close_, body_;
};

}  // namespace dy
