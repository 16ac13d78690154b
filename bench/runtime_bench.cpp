// Costs of the runtime operations the scenes lean on, and of whole frames.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

#include "app/game_app.h"
#include "game/scene_list.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"
#include "runtime/controller.h"
#include "runtime/scene_data.h"

#include "alloc_counter.h"

namespace dy {
namespace {

struct NoScenes : SceneCatalog {
    std::optional<SceneEntry> byNumber(int) const override { return std::nullopt; }
    std::optional<SceneEntry> byName(std::string_view) const override { return std::nullopt; }
    int fallbackScene() const override { return 0; }
    void buildDamagedDataScreen(World&) const override { ++damagedDataScreens; }
    mutable int damagedDataScreens = 0;
};

struct Bare {
    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    Runtime rt{Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes};
    Bare() {
        reg.addBuiltins();
        for (int i = 0; i < 500; ++i) rt.world.create("obj" + std::to_string(i));
    }
};

void BM_FindByName500(benchmark::State& s) {
    Bare b;
    for (auto _ : s) benchmark::DoNotOptimize(b.rt.world.find("obj250"));
}
BENCHMARK(BM_FindByName500);

void BM_LinearScan500(benchmark::State& s) {
    Bare b;
    for (auto _ : s) {
        GameObject* hit = nullptr;
        b.rt.world.forEachObject([&](GameObject& o) {
            if (!hit && o.name() == "obj250" && o.activeInHierarchy()) hit = &o;
        });
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_LinearScan500);

TweenRequest walk(GameObject& o, float x) {
    TweenRequest r;
    r.target = o.handle();
    r.kind = TweenKind::move;
    r.x = x;
    r.y = -2.013f;
    r.speed = 0.7f;
    r.completion = "cd1";
    return r;
}

void BM_TweenRequestDropped(benchmark::State& s) {
    Bare b;
    GameObject& duck = *b.rt.world.find("obj1");
    TweenRequest r = walk(duck, 5.73f);
    b.rt.tweens.start(r);
    for (auto _ : s) b.rt.tweens.start(r);  // identical to the running walk: dropped
    s.counters["tweens"] = static_cast<double>(b.rt.tweens.count());
}
BENCHMARK(BM_TweenRequestDropped);

void BM_TweenRequestReplaces(benchmark::State& s) {
    Bare b;
    GameObject& duck = *b.rt.world.find("obj1");
    TweenRequest r1 = walk(duck, 5.73f), r2 = walk(duck, 4.0f);
    long i = 0;
    for (auto _ : s) {
        b.rt.tweens.start((++i & 1) ? r1 : r2);
        if ((i & 1023) == 0) b.rt.tweens.advance(0);  // lets the discarded ones be swept
    }
}
BENCHMARK(BM_TweenRequestReplaces);

void BM_Advance1000Tweens(benchmark::State& s) {
    Bare b;
    for (int i = 0; i < 1000; ++i) {
        std::string name = (i < 500 ? "obj" : "t") + std::to_string(i);
        GameObject* o = i < 500 ? b.rt.world.find(name) : b.rt.world.create(name);
        TweenRequest r = walk(*o, 100.f);
        r.loop = TweenLoop::pingPong;
        r.kind = static_cast<TweenKind>(i % 3);
        b.rt.tweens.start(r);
    }
    b.rt.frame(1.0 / 60, {});
    for (auto _ : s) b.rt.tweens.advance(1.0 / 60);
    s.counters["tweens"] = static_cast<double>(b.rt.tweens.count());
}
BENCHMARK(BM_Advance1000Tweens);

// A whole logic frame of a real scene, once it has settled into a steady state.
void sceneFrame(benchmark::State& s, int scene, double settle, const std::function<void(Runtime&)>& prepare = {}) {
    NullRenderer renderer;
    NullAudio audio;
    NullServices services;
    Options o;
    GameApp app(o, Platform{&renderer, &audio, nullptr, &services});
    app.runtime().loadScene(scene);
    app.runtime().loadNow();
    while (app.runtime().time() < settle) app.runtime().frame(1.0 / 60, {});
    if (prepare) prepare(app.runtime());
    InputFrame none;
    long before = gAllocs.load();
    long frames = 0;
    for (auto _ : s) {
        app.runtime().frame(1.0 / 60, none);
        ++frames;
    }
    s.counters["allocs/frame"] = static_cast<double>(gAllocs.load() - before) / static_cast<double>(frames);
}

void BM_FrameMainMenu(benchmark::State& s) { sceneFrame(s, kMainMenu, 8.0); }
void BM_FrameScene1(benchmark::State& s) { sceneFrame(s, kScene1, 7.0); }  // duck 1 waits for its tap
// The clean-up while the child holds the shower on the duck's head: the armed stage test
// reads its dozen sprites every frame and the volume's stay rule runs on each physics step.
void BM_FrameScene2(benchmark::State& s) {
    sceneFrame(s, kScene2, 4.0, [&s](Runtime& rt) {
        GameObject* shower = rt.world.find("shower");
        GameObject* spray = rt.world.find("ShowerCollider");
        GameObject* head = rt.world.find("d1");
        if (!shower || !spray || !head) return s.SkipWithError("scene 2 layout changed");
        Vec3 grab = shower->position(), work = spray->position() - grab, target = head->position() - work;
        InputFrame in;
        in.pointer = {{PointerAction::down, grab.x, grab.y, true}};
        rt.frame(1.0 / 60, in);
        in.pointer = {{PointerAction::move, target.x, target.y, true}};
        rt.frame(1.0 / 60, in);
        for (int i = 0; i < 60; ++i) rt.frame(1.0 / 60, {});  // the head is clean, the drops there full
        Vec3 at = shower->position();
        if (!rt.pointerHeld() || std::abs(at.x - target.x) > 1e-3f || std::abs(at.y - target.y) > 1e-3f)
            s.SkipWithError("the shower is not held over the duck");
    });
}
BENCHMARK(BM_FrameMainMenu);
BENCHMARK(BM_FrameScene1);
BENCHMARK(BM_FrameScene2);

void BM_LoadSceneData(benchmark::State& s) {
    NullServices services;
    Options o;
    GameApp app(o, Platform{nullptr, nullptr, nullptr, &services});
    for (auto _ : s) {
        app.runtime().loadScene(s.range(0));
        app.runtime().loadNow();
    }
}
BENCHMARK(BM_LoadSceneData)->Arg(kScene1)->Arg(kMainMenu)->Unit(benchmark::kMicrosecond);

// Rasterising every picture of a scene at 1280 x 720, as the first frame after a load does.
void BM_LoadSceneTextures(benchmark::State& s) {
    SdlOptions so;
    so.headless = true;
    so.fontPath = DUCKYARD_FONT;
    for (auto _ : s) {
        s.PauseTiming();
        SdlRenderer renderer(so);  // a fresh texture cache each round
        NullServices services;
        Options o;
        GameApp app(o, Platform{&renderer, nullptr, nullptr, &services});
        app.runtime().loadScene(s.range(0));
        app.runtime().loadNow();
        s.ResumeTiming();
        app.runtime().render();
    }
}
BENCHMARK(BM_LoadSceneTextures)->Arg(kScene1)->Arg(kMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace dy

BENCHMARK_MAIN();
