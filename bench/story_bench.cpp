// What a player feels and a phone pays for: the longest game-thread frame around every
// change of scene, texture and resident memory over whole stories, cold start, and the
// trigger-volume step as the number of volumes grows.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

#include "app/background_audio.h"
#include "app/game_app.h"
#include "game/game_manager.h"
#include "game/scene_list.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"
#include "runtime/scene_data.h"
#include "runtime/sprite.h"

namespace dy {
namespace {

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Game-thread time: what the game's own thread spends, not what it waits for while the
// GPU (here Mesa's threads) draws.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Where resident memory sits: anonymous (the heap, textures in software, SDL's buffers)
// against file-backed (code and fonts mapped in), and of the heap, what malloc holds but
// has free.
struct MemoryReading {
    double rss = 0, anon = 0, file = 0, heapInUse = 0, heapFree = 0, heapMapped = 0;
};

MemoryReading readMemory() {
    MemoryReading m;
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string key;
    long kb = 0;
    while (rollup >> key) {
        if (key == "Rss:" && rollup >> kb) m.rss = kb / 1024.0;
        else if (key == "Anonymous:" && rollup >> kb) m.anon = kb / 1024.0;
        else rollup.ignore(1 << 10, '\n');
    }
    m.file = m.rss - m.anon;
    struct mallinfo2 mi = mallinfo2();
    m.heapInUse = static_cast<double>(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
    m.heapFree = static_cast<double>(mi.fordblks) / (1024.0 * 1024.0);
    m.heapMapped = static_cast<double>(mi.hblkhd) / (1024.0 * 1024.0);
    return m;
}

void printMemory(const char* when, int scene, double texMb) {
    MemoryReading m = readMemory();
    std::fprintf(stderr, "%-14s scene %2d: rss %6.1f MB (anon %6.1f, file %5.1f); heap in use %6.1f (mmapped %5.1f), free in arenas %6.1f; textures %5.1f\n",
                 when, scene, m.rss, m.anon, m.file, m.heapInUse, m.heapMapped, m.heapFree, texMb);
}

// A headless 16:9 window of this height, with the game's font.
SdlOptions headlessAt(int height) {
    SdlOptions so;
    so.headless = true;
    so.width = height * 16 / 9;
    so.height = height;
    so.fontPath = DUCKYARD_FONT;
    return so;
}

// Real time follows the frames, so the simulated ad network answers as it does in a
// headless run.
struct SteppedServices : NullServices {
    double t = 0;
    double realTime() const override { return t; }
};

// Two whole stories played by the bot, drawn every frame as the window does. A scene
// change is the frame that loads the scene and the 30 after it; the loading screen's own
// frames count too, since that is where the next scene's pictures are prepared.
void BM_StoryWithRendering(benchmark::State& s) {
    const int height = static_cast<int>(s.range(0));
    for (auto _ : s) {
        SdlOptions so = headlessAt(height);
        // DUCKYARD_BENCH_TEXTURE_MB=28 plays with that texture budget in place of the default.
        if (const char* mb = std::getenv("DUCKYARD_BENCH_TEXTURE_MB")) so.textureBudget = static_cast<size_t>(std::atof(mb) * 1048576);
        SdlRenderer renderer(so);
        if (!renderer.ok()) return s.SkipWithError("no renderer");
        NullAudio audio(false);
        SteppedServices services;
        Options o;
        o.headless = true;
        o.autoplay = true;
        o.laps = 2;
        o.width = so.width;
        o.height = so.height;
        // DUCKYARD_BENCH_FROM=N starts at scene N, and DUCKYARD_BENCH_UNTIL=M ends the run as
        // scene M loads: one change of scene measured in minutes, not the whole story.
        if (const char* from = std::getenv("DUCKYARD_BENCH_FROM")) o.scene = from;
        const int until = std::getenv("DUCKYARD_BENCH_UNTIL") ? std::atoi(std::getenv("DUCKYARD_BENCH_UNTIL")) : -1;
        // DUCKYARD_BENCH_MEMORY=1 prints where resident memory sits at every change of scene.
        const bool traceMemory = std::getenv("DUCKYARD_BENCH_MEMORY") != nullptr;
        auto texMb = [&] { return static_cast<double>(renderer.textureBytes()) / (1024.0 * 1024.0); };
        double rssStart = residentMb();
        if (traceMemory) printMemory("after SDL", -1, texMb());
        double changeMax = 0, steadyMax = 0, texPeak = 0, rssPeak = 0, rssPeakShown = 0;
        double rssLap[2] = {0, 0}, texLap[2] = {0, 0};
        int worstScene = -1, lastScene = -1, sinceLoad = 0, loads = 0;
        std::vector<double> steady;
        {
            GameApp app(o, Platform{&renderer, &audio, nullptr, &services});
            if (!app.begin()) return s.SkipWithError("cannot begin");
            if (traceMemory) printMemory("after begin", app.runtime().sceneNumber(), texMb());
            for (long frame = 0; frame < 200000; ++frame) {
                services.t += 1.0 / 60;
                double t0 = now();
                bool more = app.step(1.0 / 60, {}, false);
                app.runtime().render();
                double ms = (now() - t0) * 1000;
                int scene = app.runtime().sceneNumber();
                if (scene != lastScene) {
                    if (scene == until) break;
                    if (traceMemory) printMemory("scene change", scene, texMb());
                    lastScene = scene;
                    sinceLoad = 0;
                    ++loads;
                }
                if (sinceLoad++ <= 30 || scene == kLoadingScreen) {
                    if (ms > changeMax) changeMax = ms, worstScene = scene;
                } else {
                    steady.push_back(ms);
                    steadyMax = std::max(steadyMax, ms);
                }
                texPeak = std::max(texPeak, texMb());
                rssPeak = std::max(rssPeak, residentMb());
                if (traceMemory && rssPeak > rssPeakShown + 2) {
                    rssPeakShown = rssPeak;
                    std::string when = "peak, frame " + std::to_string(sinceLoad);
                    printMemory(when.c_str(), scene, texMb());
                }
                // Both laps are read at the same point: the frame their end buttons arm, with
                // the game still running.
                int lap = app.lapsDone();
                if (lap >= 1 && lap <= 2 && rssLap[lap - 1] == 0) {
                    rssLap[lap - 1] = residentMb();
                    texLap[lap - 1] = texMb();
                    if (traceMemory) printMemory(lap == 1 ? "end of lap 1" : "end of lap 2", scene, texMb());
                }
                if (!more) break;
            }
        }
        std::sort(steady.begin(), steady.end());
        s.counters["change_max_ms"] = changeMax;
        s.counters["change_worst_scene"] = worstScene;
        s.counters["steady_p50_ms"] = steady.empty() ? 0 : steady[steady.size() / 2];
        s.counters["steady_max_ms"] = steadyMax;
        s.counters["scene_loads"] = loads;
        s.counters["tex_MB_peak"] = texPeak;
        s.counters["tex_MB_lap1"] = texLap[0];
        s.counters["tex_MB_lap2"] = texLap[1];
        s.counters["rss_MB_start"] = rssStart;
        s.counters["rss_MB_lap1"] = rssLap[0];
        s.counters["rss_MB_lap2"] = rssLap[1];
        s.counters["rss_MB_peak"] = rssPeak;
    }
}
BENCHMARK(BM_StoryWithRendering)->Arg(720)->Arg(1080)->Iterations(1)->Unit(benchmark::kSecond);

// Every change of scene as a player meets them, drawn through OpenGL as a window draws, at
// a window's pace of 60 frames a second (the work hidden behind the boot and loading screens
// has their real seconds to be done in): boot to the main menu, then each scene in turn
// through the loading screen. The longest frame is the game thread's own time, from the
// boot screen's first frame, and from each loading screen's start, to 30 frames into the
// scene that follows.
void BM_SceneChangeLongestFrame(benchmark::State& s) {
    const int height = static_cast<int>(s.range(0));
    // DUCKYARD_BENCH_FRAMES=1 names every frame over 16.7 ms and what it spent on pictures.
    const bool traceLongFrames = std::getenv("DUCKYARD_BENCH_FRAMES") != nullptr;
    constexpr double kFrame = 1.0 / 60;
    for (auto _ : s) {
        SdlOptions so = headlessAt(height);
        so.offscreenGl = true;
        so.waitForPictures = false;
        SdlRenderer renderer(so);
        if (!renderer.ok()) return s.SkipWithError("no renderer");
        NullAudio audio(false);
        SteppedServices services;
        services.online = false;  // no ad screens over the scene changes
        Options o;
        o.headless = true;
        GameApp app(o, Platform{&renderer, &audio, nullptr, &services});
        if (!app.begin()) return s.SkipWithError("cannot begin");
        double worst = 0, worstWall = 0;
        int worstScene = -1;
        // Pictures a scene's first frames drew before they were ready: what the loading
        // screen's preparation missed, shown a few frames late.
        std::set<std::string> late;
        renderer.takePictureWork();
        // Frames until `scene` has drawn 30 of its own, each paced to the next 60th of a second.
        auto playInto = [&](int scene, int most) {
            int after = 0;
            for (int i = 0; i < most && after < 30; ++i) {
                services.t += kFrame;
                double w0 = now(), t0 = threadSeconds();
                app.step(kFrame, {}, false);
                double t1 = threadSeconds();
                app.runtime().render();
                double t2 = threadSeconds();
                double ms = (t2 - t0) * 1000, wall = (now() - w0) * 1000;
                SdlRenderer::PictureWork work = renderer.takePictureWork();
                if (ms > worst) worst = ms, worstScene = scene;
                worstWall = std::max(worstWall, wall);
                if (traceLongFrames && ms > 16.7) {
                    std::fprintf(stderr, "%dp to scene %d, frame %d in scene %d: %.1f ms (step %.1f, render %.1f: %d rasterised %.1f ms, %d uploaded %.1f ms)\n",
                                 height, scene, i, app.runtime().sceneNumber(), ms, (t1 - t0) * 1000, (t2 - t1) * 1000,
                                 work.rasterised, work.rasteriseMs, work.uploaded, work.uploadMs);
                    for (const std::string& k : work.missed) std::fprintf(stderr, "    rasterised on the game thread: %s\n", k.c_str());
                }
                if (app.runtime().sceneNumber() == scene) {
                    ++after;
                    for (const std::string& k : work.late)
                        if (late.insert(std::to_string(scene) + " " + k).second && traceLongFrames)
                            std::fprintf(stderr, "%dp scene %d, frame %d: drawn before it was ready: %s\n", height, scene, after, k.c_str());
                }
                double rest = kFrame - (now() - w0);
                if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
            }
            return after == 30;
        };
        if (!playInto(kMainMenu, 60 * 60)) return s.SkipWithError("the boot screen never opened the menu");
        for (int scene : {kScene1, kScene2, kScene3, kScene4, kMiniGame, kScene5, kScene6, kScene7, kScene8, kScene9,
                          kMainMenu}) {
            GameManager::Instance(app.runtime()).sceneNumber = scene;
            app.runtime().loadScene(kLoadingScreen);
            if (!playInto(scene, 60 * 20)) return s.SkipWithError("a loading screen never opened its scene");
        }
        s.counters["longest_ms"] = worst;
        s.counters["longest_wall_ms"] = worstWall;
        s.counters["late_pictures"] = static_cast<double>(late.size());
        s.counters["worst_scene"] = worstScene;
        s.counters["tex_MB"] = static_cast<double>(renderer.textureBytes()) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_SceneChangeLongestFrame)->Arg(720)->Arg(1080)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

// From nothing to the boot screen's first drawn frame, video subsystem included: drawn in
// software, and through OpenGL on the offscreen driver as a shown window draws. The phases
// are counted apart; the first frame's pictures (rasterised and uploaded on the game thread)
// are part of render_ms and shown again on their own as pictures_ms.
void BM_ColdStartToFirstFrame(benchmark::State& s) {
    const bool gl = s.range(0) != 0;
    double videoMs = 0, rendererMs = 0, audioMs = 0, appMs = 0, beginMs = 0, frameMs = 0, renderMs = 0, picturesMs = 0;
    int pictures = 0;
    for (auto _ : s) {
        SdlOptions so;
        so.headless = true;
        so.offscreenGl = gl;
        so.waitForPictures = !gl;  // as a window: its first frame shows what is ready
        so.fontPath = DUCKYARD_FONT;
        {
            // The video subsystem on its own: the renderer's own start then only counts it.
            double t0 = now();
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            double t1 = now();
            SdlRenderer renderer(so);
            if (!renderer.ok()) return s.SkipWithError("no renderer");
            double t2 = now();
            // A window's run opens the sound device as the game does; it may find none.
            std::unique_ptr<Audio> audio;
            if (gl)
                audio = std::make_unique<BackgroundAudio>(
                    []() -> std::unique_ptr<Audio> {
                        auto sdl = std::make_unique<SdlAudio>();
                        if (!sdl->ok()) return nullptr;
                        return sdl;
                    },
                    std::make_unique<NullAudio>(false));
            double t2a = now();
            NullServices services;
            Options o;
            GameApp app(o, Platform{&renderer, audio.get(), nullptr, &services});
            double t3 = now();
            if (!app.begin()) return s.SkipWithError("cannot begin");
            double t4 = now();
            app.runtime().frame(1.0 / 60, {});
            double t5 = now();
            app.runtime().render();
            double t6 = now();
            s.PauseTiming();
            SdlRenderer::PictureWork work = renderer.takePictureWork();
            videoMs += (t1 - t0) * 1000, rendererMs += (t2 - t1) * 1000, audioMs += (t2a - t2) * 1000;
            appMs += (t3 - t2a) * 1000;
            beginMs += (t4 - t3) * 1000, frameMs += (t5 - t4) * 1000, renderMs += (t6 - t5) * 1000;
            picturesMs += work.rasteriseMs + work.uploadMs;
            pictures += work.rasterised;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_Quit();
        s.ResumeTiming();
    }
    const double n = static_cast<double>(s.iterations());
    s.counters["video_ms"] = videoMs / n;
    s.counters["renderer_ms"] = rendererMs / n;
    s.counters["audio_ms"] = audioMs / n;
    s.counters["app_ms"] = appMs / n;
    s.counters["begin_ms"] = beginMs / n;
    s.counters["frame_ms"] = frameMs / n;
    s.counters["render_ms"] = renderMs / n;
    s.counters["pictures_ms"] = picturesMs / n;
    s.counters["pictures"] = pictures / n;
}
BENCHMARK(BM_ColdStartToFirstFrame)->ArgName("gl")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// N trigger volumes on a line, each touching its neighbours, as a long scene would lay
// them out; half of them triggers.
void BM_TriggerStep(benchmark::State& s) {
    struct NoScenes : SceneCatalog {
        std::optional<SceneEntry> byNumber(int) const override { return std::nullopt; }
        std::optional<SceneEntry> byName(std::string_view) const override { return std::nullopt; }
        int fallbackScene() const override { return 0; }
        void buildDamagedDataScreen(World&) const override {}
    } scenes;
    ComponentRegistry reg;
    reg.addBuiltins();
    NullServices svc;
    Runtime rt{Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes};
    const int n = static_cast<int>(s.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* o = rt.world.create(std::string("v").append(std::to_string(i)));
        o->localPosition = {static_cast<float>(i) * 0.4f, static_cast<float>(i % 7) * 0.3f, 0};
        auto* c = o->add<BoxCollider>();
        c->size = {0.5f, 0.5f, 1};
        c->isTrigger = i % 2 == 0;
    }
    rt.physics.step();
    for (auto _ : s) rt.physics.step();
    s.counters["volumes"] = n;
}
BENCHMARK(BM_TriggerStep)->Arg(42)->Arg(420)->Arg(4200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dy
