#pragma once
// The whole app over the simulated ad network, driven frame by frame as the command line
// drives it, for the tests of the boot screen, the loading screen and the ads around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "ads/sim/dialog_screen.h"
#include "app/game_app.h"
#include "support/harness.h"

namespace dy::test {

// The whole app as it starts, over the simulated ad network, through the command line's
// own loop: a full-screen ad or the consent form holds the game still while it is up.
class AppRun : public LogLines {
public:
    explicit AppRun(const std::string& ads = "", bool online = true, bool autoplay = false) : autoplay_(autoplay) {
        services.online = online;
        services.clock = &real;
        Options o;
        o.trace = true;
        o.autoplay = autoplay;
        if (!ads.empty()) {
            EXPECT_EQ(parseSimConfig(ads, o.ads), std::nullopt);
        }
        app = std::make_unique<GameApp>(o, Platform{&renderer, &audio, nullptr, &services});
        listenTo(rt().log);
        EXPECT_TRUE(app->begin()) << app->error();
    }
    Runtime& rt() { return app->runtime(); }

    // One frame of the app; without the bot, a parent answers what the ad network shows:
    // the first button of a dialog (or `refuseConsent`'s second) and the close button.
    void step() {
        InputFrame in;
        if (!autoplay_ && parentAnswers)
            if (SimScreen* s = shown()) answer(*s, in);
        real += kDt;
        ASSERT_TRUE(app->step(kDt, std::move(in), false));
    }
    // Runs until game time `t` (the run lasts longer while something holds the game).
    void until(double t) {
        while (rt().time() < t - 1e-9 && app->elapsed() < t + 120) step();
    }
    void untilLogged(const std::string& text, double maxGameTime) {
        while (timeOf(text) < 0 && rt().time() < maxGameTime && app->elapsed() < maxGameTime + 120) step();
    }
    SimScreen* shown() {
        auto s = app->ads().core().screens();
        return s.empty() ? nullptr : s.back();
    }
    // When the boot screen got its go-ahead: from the ad manager or from itself.
    double goAhead() const {
        double m = timeOf("step Loading.StartOpenAd (call)");
        double f = timeOf("boot: no go-ahead from the ad manager, going ahead without it");
        if (m < 0 || f < 0) return std::max(m, f);
        return std::min(m, f);  // the first one counts
    }

    static constexpr double kDt = 1.0 / 60;
    bool parentAnswers = true;
    bool refuseConsent = false;
    double heldSeconds = 0;  // run time spent under the ad network's screens
    NullRenderer renderer;
    NullAudio audio;
    NullServices services;
    double real = 0;
    std::unique_ptr<GameApp> app;

private:
    bool autoplay_;
    void answer(SimScreen& s, InputFrame& in) {
        heldSeconds += kDt;
        std::optional<Vec2> p = s.parentTap(rt().view());
        if (auto* d = dynamic_cast<DialogScreen*>(&s); d && refuseConsent) p = d->button(rt().view(), 1).centre();
        if (!p) return;
        in.pointer.push_back({PointerAction::down, p->x, p->y, false});
        in.pointer.push_back({PointerAction::up, p->x, p->y, false});
    }
};

}  // namespace dy::test
