#pragma once
// A bare runtime with the objects the drag family and the effects look up by name: the
// guide and hint arrows, the sounds and bursts, and the markers whose positions serve as
// guide points. Tests drive it frame by frame with a finger in world units.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/all_components.h"
#include "game/game_manager.h"
#include "platform/headless/headless_platform.h"
#include "runtime/controller.h"
#include "runtime/particle_system.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"
#include "runtime/sound.h"
#include "runtime/sprite.h"
#include "support/no_scenes.h"

namespace dy::test {

// Stands in for a scene controller that drag members call by name.
class StepRecorder : public Controller {
    DY_COMPONENT(StepRecorder)
public:
    DY_STEPS(StepRecorder, {"Nest1", &StepRecorder::Nest1}, {"Nest2", &StepRecorder::Nest2},
             {"Nest3", &StepRecorder::Nest3}, {"LidUp", &StepRecorder::LidUp},
             {"BasketOut", &StepRecorder::BasketOut}, {"BoxMoveIn", &StepRecorder::BoxMoveIn})
    void Nest1() { runs.push_back("Nest1"); }
    void Nest2() { runs.push_back("Nest2"); }
    void Nest3() { runs.push_back("Nest3"); }
    void LidUp() { runs.push_back("LidUp"); }
    void BasketOut() { runs.push_back("BasketOut"); }
    void BoxMoveIn() { runs.push_back("BoxMoveIn"); }
    std::vector<std::string> runs;
};

class DragFixture {
public:
    static constexpr double kDt = 1.0 / 60;

    DragFixture() : rt(Platform{nullptr, &audio, nullptr, &services}, DUCKYARD_DATA_DIR, registry, scenes, 7) {
        registerGameComponents(registry);
        rt.log.addSink([this](const LogLine& l) { lines.push_back(l); });
        for (std::string n : {"Arrow", "Arrow1", "Arrow2", "Arrow3", "Arrow4", "Arrow5", "Arrow6", "Arrow7"})
            sprite(n, {0, 4, 0}, 30)->get<Sprite>()->setAlpha(1);
        for (const char* n : {"click", "watersound", "soapsound", "machinesound", "coolsound", "funtasticsound",
                              "bestsound", "supersound", "tasksound2", "didsound", "goodworksound", "niceworksound",
                              "awesomesound"})
            rt.world.create(n)->add<Sound>()->clip = std::string("sounds/") + n + ".mp3";
        for (const char* n : {"waterP", "SteamP", "Hit1", "Hit2", "Hit3", "Hit4", "Hit5", "spiral1", "spiral4", "spiral5"})
            rt.world.create(n)->add<ParticleSystem>()->preset = n;
        // Markers whose positions the guide points come from.
        marker("box1", {-3, 1, 0});
        marker("box2", {0, 1, 0});
        marker("box3", {3, 1, 0});
        marker("plate2", {1, -2, 0});
        marker("balti", {3.5f, -2, 0});
        marker("basket", {-3, -1.5f, 0});
        marker("truck", {5, -0.5f, 0});
        GameObject* cam = marker("Main Camera", {4.8f, 0, -10});
        cam->add<Camera>();
        for (const char* n : {"mini1", "scene8", "scene9"}) recorders.push_back(rt.world.create(n)->add<StepRecorder>());
        frame();
    }

    GameObject* marker(const std::string& name, Vec3 at) {
        GameObject* o = rt.world.create(name);
        o->localPosition = at;
        return o;
    }
    GameObject* sprite(const std::string& name, Vec3 at, int order, GameObject* parent = nullptr) {
        GameObject* o = rt.world.create(name, parent);
        o->localPosition = at;
        o->add<Sprite>()->order = order;
        return o;
    }
    // A draggable piece: a sprite of order 7 with a 1 x 1 collider.
    GameObject* piece(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
        GameObject* o = sprite(name, at, 7, parent);
        o->add<BoxCollider>();
        return o;
    }

    // A piece whose name a marker of the fixture already has: the marker goes first.
    GameObject* freshPiece(const std::string& name, Vec3 at) {
        if (GameObject* m = rt.world.findAny(name)) {
            rt.world.destroy(*m);
            frame();
        }
        return piece(name, at);
    }

    void frame() { rt.frame(kDt, std::exchange(input, {})); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void down(float x, float y) { finger(PointerAction::down, x, y); }
    void moveTo(float x, float y) { finger(PointerAction::move, x, y); }
    void up(float x, float y) { finger(PointerAction::up, x, y); }

    GameObject& obj(const std::string& name) {
        GameObject* o = rt.world.findAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    float alpha(const std::string& name) { return obj(name).get<Sprite>()->color.a; }
    int order(const std::string& name) { return obj(name).get<Sprite>()->order; }
    bool playing(const std::string& name) { return obj(name).get<Sound>()->isPlaying(); }
    bool bursting(const std::string& name) { return obj(name).get<ParticleSystem>()->isPlaying(); }
    size_t countOf(const std::string& text) const {
        size_t n = 0;
        for (auto& l : lines) n += l.text == text;
        return n;
    }
    size_t errors() const {
        size_t n = 0;
        for (auto& l : lines) n += l.level == LogLevel::error;
        return n;
    }
    StepRecorder& recorder(const std::string& name) { return *obj(name).get<StepRecorder>(); }

    NullAudio audio;
    NullServices services;
    ComponentRegistry registry;
    NoScenes scenes;
    Runtime rt;
    InputFrame input;
    std::vector<LogLine> lines;
    std::vector<StepRecorder*> recorders;

private:
    void finger(PointerAction a, float x, float y) {
        input.pointer.push_back({a, x, y, true});
        frame();
    }
};

}  // namespace dy::test
