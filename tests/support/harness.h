#pragma once
// Drives the real game headless: the real scene data, component registry and scene list,
// a null renderer, sounds that last as long as their files, and a log kept in memory.
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "game/game_manager.h"
#include "platform/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/sprite.h"

namespace dy::test {

class Harness {
public:
    explicit Harness(bool online = true, double fps = 60) : dt_(1.0 / fps) {
        GameManager::resetForTests();
        services.online = online;
        services.clock = &realClock_;
        Options o;
        o.trace = true;
        app_ = std::make_unique<GameApp>(o, Platform{&renderer, &audio, nullptr, &services});
        rt().log.addSink([this](const LogLine& l) { lines.push_back(l); });
    }

    Runtime& rt() { return app_->runtime(); }
    void load(int number) {
        rt().loadScene(number);
        rt().loadNow();
    }
    void load(const std::string& name) {
        rt().loadScene(name);
        rt().loadNow();
    }

    // Advances whole frames until at least `seconds` more game time has passed.
    void run(double seconds) {
        double end = rt().time() + seconds - 1e-9;
        while (rt().time() < end) frame();
    }
    void runUntil(double t) {
        while (rt().time() < t - 1e-9) frame();
    }
    void frame() {
        realClock_ += dt_;
        rt().frame(dt_, pending_);
        pending_ = {};
    }

    // Input for the next frame, in world units.
    void down(float x, float y) { pending_.pointer.push_back({PointerAction::down, x, y, true}); }
    void up(float x, float y) { pending_.pointer.push_back({PointerAction::up, x, y, true}); }
    void move(float x, float y) { pending_.pointer.push_back({PointerAction::move, x, y, true}); }
    void back() { pending_.backReleased = true; }
    // Finger down and up on the object's collider, one frame each.
    void tap(const std::string& name) {
        GameObject* o = rt().world.find(name);
        Vec2 p{0, 0};
        if (o) {
            auto* c = o->get<BoxCollider>();
            p = o->worldTransform().apply({c ? c->offset.x : 0, c ? c->offset.y : 0});
        }
        down(p.x, p.y);
        frame();
        up(p.x, p.y);
        frame();
    }

    GameObject& obj(const std::string& name) {
        GameObject* o = rt().world.findAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    bool armed(const std::string& name) {
        GameObject& o = obj(name);
        auto* t = o.get<TapButton>();
        auto* c = o.get<BoxCollider>();
        return t && t->enabled && c && c->enabled;
    }
    float alpha(const std::string& name) { return obj(name).get<Sprite>()->color.a; }

    // First time a log line containing `text` was written; -1 if never.
    double timeOf(const std::string& text, size_t nth = 0) const {
        for (auto& l : lines)
            if (l.text.find(text) != std::string::npos && nth-- == 0) return l.time;
        return -1;
    }
    size_t countOf(const std::string& text) const {
        size_t n = 0;
        for (auto& l : lines) n += l.text.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.level == LogLevel::error) out.push_back(l.text);
        return out;
    }

    NullRenderer renderer;
    NullAudio audio;
    NullServices services;
    std::vector<LogLine> lines;

private:
    double dt_;
    double realClock_ = 0;
    InputFrame pending_;
    std::unique_ptr<GameApp> app_;
};

}  // namespace dy::test
