// Duckyard: a duck farm for small children, told as short scripted scenes.
#include <SDL2/SDL.h>

#include <cstdio>
#include <memory>

#include "app/command_line.h"
#include "app/game_app.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"

namespace {
constexpr const char* kPackageId = "com.duckyard.farm";

// A headless run steps its real time with its frames, so what waits on real time (the ad
// manager's retry, the simulated ad network's answers) repeats exactly from run to run.
class SteppedClock : public dy::Services {
public:
    SteppedClock(dy::Services& inner, const double& seconds) : inner_(inner), seconds_(seconds) {}
    void lockLandscapeLeft() override { inner_.lockLandscapeLeft(); }
    void setFullscreen(bool on) override { inner_.setFullscreen(on); }
    void setCursorVisible(bool on) override { inner_.setCursorVisible(on); }
    void quit() override { inner_.quit(); }
    void openUrl(const std::string& url) override { inner_.openUrl(url); }
    std::string packageId() const override { return inner_.packageId(); }
    bool internetReachable() const override { return inner_.internetReachable(); }
    double realTime() const override { return seconds_; }

private:
    dy::Services& inner_;
    const double& seconds_;
};
}  // namespace

int main(int argc, char** argv) {
    using namespace dy;
    Options opt;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto err = parseCommandLine(args, opt)) {
        std::fprintf(stderr, "duckyard: %s\n%s", err->c_str(), usageText());
        return 2;
    }
    if (opt.help) {
        std::printf("%s%s", usageText(), simConfigHelp());
        return 0;
    }

    SdlOptions so;
    so.headless = opt.headless;
    so.width = opt.width;
    so.height = opt.height;
    so.fontPath = DUCKYARD_FONT;
    SdlRenderer renderer(so);
    if (!renderer.ok()) {
        std::fprintf(stderr, "duckyard: cannot open a window: %s\n", renderer.error().c_str());
        return 1;
    }
    std::unique_ptr<Audio> audio;
    if (!opt.headless) {
        auto sdl = std::make_unique<SdlAudio>();
        if (sdl->ok()) audio = std::move(sdl);
        else std::fprintf(stderr, "duckyard: no audio device (%s); playing silently\n", SDL_GetError());
    }
    if (!audio) audio = std::make_unique<NullAudio>(false);
    SdlInput input(renderer);
    GameApp* appPtr = nullptr;
    SdlServices services(opt.headless, !opt.offline, kPackageId, [&](const std::string& note) {
        if (appPtr) appPtr->runtime().log.info(note);
    });

    double steppedSeconds = 0;
    SteppedClock stepped(services, steppedSeconds);
    Platform platform{&renderer, audio.get(), &input, opt.headless ? static_cast<Services*>(&stepped) : &services};
    if (opt.headless && !opt.seconds) opt.seconds = 60;  // a headless run always ends
    GameApp app(opt, platform);
    appPtr = &app;
    if (!app.begin()) {
        std::fprintf(stderr, "duckyard: %s\n", app.error().c_str());
        return 2;
    }

    if (opt.headless) {
        double dt = 1.0 / opt.fps;
        for (;;) {
            steppedSeconds += dt;
            if (!app.step(dt, {}, services.quitRequested())) break;
        }
    } else {
        Uint64 last = SDL_GetPerformanceCounter();
        for (;;) {
            InputFrame in;
            input.poll(in);
            Uint64 now = SDL_GetPerformanceCounter();
            double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
            last = now;
            if (dt > 0.1) dt = 0.1;  // a stalled window must not make the story jump
            if (!app.step(dt, std::move(in), services.quitRequested())) break;
            app.runtime().render();
        }
    }
    app.finish();
    SDL_Quit();
    return 0;
}
