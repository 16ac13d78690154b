// Duckyard: a duck farm for small children, told as short scripted scenes.
#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/background_audio.h"
#include "app/command_line.h"
#include "app/frame_pacer.h"
#include "app/game_app.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"

namespace {
constexpr const char* kPackageId = "com.duckyard.farm";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
constexpr bool kLeakChecked = __has_feature(address_sanitizer);
#else
constexpr bool kLeakChecked = false;
#endif

// The leak check runs at exit, after SDL has unloaded the OpenGL driver: what the driver
// itself never frees then comes from a module without a name, which no suppression can
// name, and a clean run fails. Kept loaded to the end, the driver's leaks carry its name,
// and tools/lsan-system-libs.supp forgives those and nothing else.
void keepOpenGlDriverLoaded() {
    if (!kLeakChecked) return;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            const std::string_view file = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
            if (path.find("/dri/") != std::string_view::npos || file.rfind("libGL", 0) == 0 || file.rfind("libglapi", 0) == 0)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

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
    bool dataArrived(const std::string& path) const override { return inner_.dataArrived(path); }

private:
    dy::Services& inner_;
    const double& seconds_;
};

// The folder of the web page's own pages in the source tree: a desktop browser opens the
// full privacy policy there as a file. Elsewhere relative addresses open as they are.
std::string homeAddress() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path web = fs::weakly_canonical(fs::path(DUCKYARD_DATA_DIR) / ".." / "web", ec);
    if (ec || !fs::is_directory(web, ec)) return "";
    return "file://" + web.string() + "/";
}

// Runs on the thread that opens the device, while the first frames are drawn.
std::unique_ptr<dy::Audio> openSoundDevice() {
    auto sdl = std::make_unique<dy::SdlAudio>();
    if (sdl->ok()) return sdl;
    std::fprintf(stderr, "duckyard: no audio device (%s); playing silently\n", SDL_GetError());
    return nullptr;
}

// SIGTERM and SIGINT end the game even when nothing reads SDL's quit event: the frame loop
// sees the flag and finishes cleanly, and should the game be stuck inside a frame, the alarm
// ends the process a second later.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int sig) {
    if (stopSignal) _exit(128 + sig);  // asked twice: no more waiting
    stopSignal = sig;
    alarm(1);
}

extern "C" void onStopAlarm(int) { _exit(128 + (stopSignal ? stopSignal : SIGALRM)); }

void catchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa = {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sa.sa_handler = onStopAlarm;
    sigaction(SIGALRM, &sa, nullptr);
}

// Without XDG_RUNTIME_DIR, libwayland complains on stderr as SDL looks for a display, before
// the game can say it found none. Where it is unset, SDL's start gets a private empty folder
// there, in which no compositor is found, quietly. Once the window is open (or not) the
// variable and the folder go again, so the sound server and a browser the game opens see
// the environment as it was.
class PrivateRuntimeDir {
public:
    explicit PrivateRuntimeDir(bool wanted) {
        const char* given = std::getenv("XDG_RUNTIME_DIR");
        if (!wanted || (given && given[0] == '/')) return;
        if (given) before_ = given;
        std::error_code ec;
        std::string folder = (std::filesystem::temp_directory_path(ec) / "duckyard-run-XXXXXX").string();
        if (ec || !mkdtemp(folder.data())) return;  // mode 0700, ours alone
        folder_ = folder;
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    ~PrivateRuntimeDir() { giveBack(); }
    void giveBack() {
        if (folder_.empty()) return;
        if (before_) setenv("XDG_RUNTIME_DIR", before_->c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        rmdir(folder_.c_str());
        folder_.clear();
    }

private:
    std::optional<std::string> before_;
    std::string folder_;
};

// Everything that holds SDL resources lives in here, so that it is all gone before SDL_Quit.
int run(dy::Options& opt) {
    using namespace dy;
    SdlOptions so;
    so.headless = opt.headless;
    so.width = opt.width;
    so.height = opt.height;
    so.fontPath = GameApp::defaultFont();
    // A window shows pictures as they become ready; a recorded run waits for each, so that
    // its shots are the same every time.
    so.waitForPictures = opt.headless || !opt.shots.empty();
    PrivateRuntimeDir runtimeDir(!opt.headless);
    SdlRenderer renderer(so);
    runtimeDir.giveBack();
    if (!renderer.ok()) {
        std::fprintf(stderr, "duckyard: cannot open a window: %s\n", renderer.error().c_str());
        return 1;
    }
    keepOpenGlDriverLoaded();
    // Without a display SDL falls back to drawing off screen: the game would run where
    // nobody can see it.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !opt.headless && driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        std::fprintf(stderr,
                     "duckyard: cannot open a window: no display (video driver \"%s\"); --headless runs without one\n",
                     driver);
        return 1;
    }
    std::unique_ptr<Audio> audio;
    if (opt.headless) audio = std::make_unique<NullAudio>(false);
    else audio = std::make_unique<BackgroundAudio>(openSoundDevice, std::make_unique<NullAudio>(false));
    SdlInput input(renderer);
    GameApp* appPtr = nullptr;
    SdlServices services(opt.headless, !opt.offline, kPackageId, [&](const std::string& note) {
        if (appPtr) appPtr->runtime().log.info(note);
    });
    // A picture that cannot be read is an error of the run, for the runs that look for them.
    renderer.reportProblemsTo([&](const std::string& line) {
        if (appPtr) appPtr->runtime().log.error(line);
        else std::fprintf(stderr, "duckyard: %s\n", line.c_str());
    });

    double steppedSeconds = 0;
    SteppedClock stepped(services, steppedSeconds);
    Platform platform{&renderer, audio.get(), &input, opt.headless ? static_cast<Services*>(&stepped) : &services};
    if (opt.headless && !opt.seconds) opt.seconds = 60;  // a headless run always ends
    opt.homeAddress = homeAddress();
    GameApp app(opt, platform);
    appPtr = &app;
    if (!app.begin()) {
        std::fprintf(stderr, "duckyard: %s\n", app.error().c_str());
        return app.writeFailed() ? 1 : 2;
    }
    SDL_RendererInfo info{};
    bool vsync = !opt.headless && SDL_GetRendererInfo(SDL_GetRenderer(renderer.window()), &info) == 0 &&
                 (info.flags & SDL_RENDERER_PRESENTVSYNC);

    if (opt.headless) {
        double dt = 1.0 / opt.fps;
        for (;;) {
            steppedSeconds += dt;
            if (!app.step(dt, {}, services.quitRequested() || stopSignal)) break;
        }
    } else {
        auto seconds = [] {
            return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
        };
        // Where the display does not pace the frames, the game does: a phone's battery and
        // a desktop's core are not to be spent on frames nobody sees. Behind vsync it still
        // watches, for a driver that claims vsync and does not wait.
        SDL_DisplayMode mode{};
        int display = SDL_GetWindowDisplayIndex(renderer.window());
        double hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                        ? mode.refresh_rate
                        : 60;
        FramePacer pacer = vsync ? FramePacer::behindVsync(hz) : FramePacer(60);
        double last = seconds();
        for (;;) {
            InputFrame in;
            input.poll(in);
            double now = seconds();
            double dt = now - last;
            last = now;
            if (dt > 0.1) dt = 0.1;  // a stalled window must not make the story jump
            if (!app.step(dt, std::move(in), services.quitRequested() || stopSignal)) break;
            app.runtime().render();
            if (double wait = pacer.waitAfterFrame(seconds()); wait > 0)
                SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    app.finish();
    if (!app.error().empty()) {
        std::fprintf(stderr, "duckyard: %s\n", app.error().c_str());
        return 2;
    }
    if (stopSignal) return 128 + stopSignal;
    return app.writeFailed() ? 1 : 0;
}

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
        std::printf("%s\n%s\n%s", usageText(), optionsHelp().c_str(), simConfigHelp());
        return 0;
    }
    catchStopSignals();
    int code = run(opt);
    SDL_Quit();
    return code;
}
