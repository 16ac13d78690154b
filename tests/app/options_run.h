#pragma once
// The whole app from the boot screen with a given command line, stepped frame by frame at a
// fixed frame time as a headless run is, with the log kept in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "game/game_manager.h"
#include "platform/headless/headless_platform.h"
#include "support/log_lines.h"

namespace dy::test {

class OptionsRun : public LogLines {
public:
    explicit OptionsRun(const std::vector<std::string>& args) {
        services.clock = &real;
        Options o;
        o.trace = true;
        auto err = parseCommandLine(args, o);
        EXPECT_EQ(err, std::nullopt) << *err;
        app = std::make_unique<GameApp>(o, Platform{&renderer, &audio, nullptr, &services});
        listenTo(rt().log);
        started = app->begin();
    }
    Runtime& rt() { return app->runtime(); }
    // One frame; false when the app would end the run.
    bool step() {
        real += kDt;
        return app->step(kDt, {}, false);
    }
    // Runs until `done` or until game time `limit`; whether `done` came.
    template <class F> bool runUntil(F done, double limit) {
        while (!done()) {
            if (rt().time() >= limit || !step()) return false;
        }
        return true;
    }

    static constexpr double kDt = 1.0 / 60;
    NullRenderer renderer;
    NullAudio audio;
    NullServices services;
    double real = 0;
    std::unique_ptr<GameApp> app;
    bool started = false;
};

}  // namespace dy::test
