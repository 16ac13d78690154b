// However a scene's bursts are set within the limits of particles.json, the particles alive
// at once across the scene, and the area their pictures cover, stay bounded; what fades or
// goes with its burst makes room again; and the real game's bursts never come near.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/data_limits.h"
#include "runtime/particle_system.h"
#include "runtime/runtime.h"
#include "support/harness.h"
#include "support/no_scenes.h"

namespace dy {
namespace {

namespace fs = std::filesystem;

// Presets at the documented limits, and a small one beside them.
class Bursts : public ::testing::Test {
protected:
    Bursts() : rt(Platform{nullptr, nullptr, nullptr, &svc}, dir(), reg, scenes, 1) {}
    ~Bursts() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const std::string& dir() {
        if (root_.empty()) {
            root_ = fs::temp_directory_path() / ("duckyard_particle_bounds_" + std::to_string(getpid()) + "_" +
                                                 std::to_string(reinterpret_cast<uintptr_t>(this)));
            fs::create_directories(root_ / "sprites/particles");
            std::ofstream(root_ / "sprites/particles/circle.svg")
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle cx="5" cy="5" r="4"/></svg>)";
            std::ofstream(root_ / "particles.json") << R"({
                "Flood": {"count": 1000, "rate": 1000, "loop": true, "lifetime": [10, 10], "size": [10, 10]},
                "Swarm": {"count": 1000, "rate": 1000, "loop": true, "lifetime": [10, 10], "size": [0, 0]},
                "AllAtOnce": {"count": 1000, "rate": 0, "loop": true, "lifetime": [10, 10], "size": [10, 0]},
                "Puff": {"count": 30, "rate": 0, "lifetime": [0.5, 0.5], "size": [0.5, 0.1]}
            })";
            dirText_ = root_.string();
        }
        return dirText_;
    }
    ParticleSystem& burst(const std::string& preset) {
        auto* ps = rt.world.create(preset + std::to_string(++made_))->add<ParticleSystem>();
        ps->preset = preset;
        ps->playOnStart = true;
        return *ps;
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) rt.frame(1.0 / 60, {});
    }
    size_t alive() {
        size_t n = 0;
        rt.world.forEachObject([&](GameObject& o) {
            if (auto* ps = o.get<ParticleSystem>()) n += ps->particles().size();
        });
        return n;
    }
    double area() {
        double a = 0;
        rt.world.forEachObject([&](GameObject& o) {
            if (auto* ps = o.get<ParticleSystem>())
                for (const auto& p : ps->particles()) a += std::max(p.size0, p.size1) * std::max(p.size0, p.size1);
        });
        return a;
    }

    fs::path root_;
    std::string dirText_;
    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    Runtime rt;
    int made_ = 0;
};

// Looping floods at every limit: without a bound, ten thousand particles each, each about
// the screen's size.
TEST_F(Bursts, FloodsAtTheLimitsStayWithinTheScenesBound) {
    for (const char* p : {"Flood", "Flood", "Swarm", "Swarm", "AllAtOnce"}) burst(p);
    for (int i = 0; i < 12; ++i) {
        seconds(1);
        EXPECT_LE(alive(), static_cast<size_t>(limits::kParticlesAlive)) << "after " << i + 1 << " s";
        EXPECT_LE(area(), limits::kParticleArea * 1.0001) << "after " << i + 1 << " s";
    }
    EXPECT_EQ(alive(), static_cast<size_t>(limits::kParticlesAlive)) << "the tiny ones fill what the big leave";
    EXPECT_GT(area(), limits::kParticleArea * 0.9);
}

// The bound is the scene's, not a leak: what fades, or goes with its burst, is room for
// the bursts that come after.
TEST_F(Bursts, WhatFadesOrGoesMakesRoomAgain) {
    ParticleSystem& flood = burst("Swarm");
    seconds(3);
    ASSERT_EQ(alive(), static_cast<size_t>(limits::kParticlesAlive));
    ParticleSystem& puff = burst("Puff");
    seconds(0.1);
    EXPECT_TRUE(puff.particles().empty()) << "no room while the flood fills the bound";
    rt.world.destroy(flood.gameObject());
    seconds(0.1);
    puff.play();
    seconds(0.05);
    EXPECT_EQ(puff.particles().size(), 30u) << "the flood's share came back when it went";
    seconds(1);
    EXPECT_TRUE(puff.particles().empty());
    EXPECT_EQ(rt.context<ParticleLoad>().alive, 0);
    EXPECT_EQ(rt.context<ParticleLoad>().area, 0);
    // Over and over, a burst that fades leaves nothing behind on the count.
    for (int i = 0; i < 50; ++i) {
        puff.play();
        seconds(0.6);
    }
    puff.play();
    seconds(0.05);
    EXPECT_EQ(puff.particles().size(), 30u);
}

// The real game's bursts, the whole story through as the bot plays it: never near the
// bound, so none of them is ever cut short by it.
TEST(RealBursts, TheWholeStoryStaysFarBelowTheBound) {
    NullRenderer renderer;
    NullAudio audio;
    NullServices services;
    double real = 0;
    services.clock = &real;
    Options o;
    o.autoplay = true;
    o.laps = 1;
    GameApp app(o, Platform{&renderer, &audio, nullptr, &services});
    ASSERT_TRUE(app.begin());
    // The run ends itself once the story has reached its end buttons.
    while (app.runtime().time() < 1100) {
        real += 1.0 / 60;
        if (!app.step(1.0 / 60, {}, false)) break;
    }
    ASSERT_GE(app.lapsDone(), 1) << "the story never reached its end";
    const ParticleLoad& load = app.runtime().context<ParticleLoad>();
    EXPECT_GT(load.peakAlive, 50) << "the story's bursts played";
    EXPECT_LT(load.peakAlive, limits::kParticlesAlive / 2);
    EXPECT_LT(static_cast<double>(load.peakArea) * ParticleLoad::kAreaUnit, limits::kParticleArea / 2);
    std::printf("the story's bursts at their most: %d particles, %.1f square units\n", load.peakAlive,
                static_cast<double>(load.peakArea) * ParticleLoad::kAreaUnit);
}

}  // namespace
}  // namespace dy
