#pragma once
// Drives the real game headless: the real scene data, component registry and scene list,
// a null renderer, sounds that last as long as their files, and a log kept in memory.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_app.h"
#include "game/game_manager.h"
#include "platform/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/sprite.h"
#include "support/log_lines.h"

namespace dy::test {

// "duck" + 2 = "duck2"; built from a string, as GCC 12 mis-warns about a literal + std::to_string.
inline std::string numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

// A headless screen of any shape, for what the letterbox bars hide.
class ScreenOfSize : public NullRenderer {
public:
    int width() const override { return w; }
    int height() const override { return h; }
    int w = 960, h = 540;
};

class Harness : public LogLines {
public:
    explicit Harness(bool online = true, double fps = 60) : dt_(1.0 / fps) {
        services.online = online;
        services.clock = &realClock_;
        Options o;
        o.trace = true;
        app_ = std::make_unique<GameApp>(o, Platform{&renderer, &audio, nullptr, &services});
        listenTo(rt().log);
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

    // The finger goes down at `from`, glides to `to` over half a second, rests there a few
    // physics steps and lifts only when asked, one frame for each step of the way.
    void carry(Vec2 from, Vec2 to, bool lift) {
        down(from.x, from.y);
        frame();
        for (int i = 1; i <= 30; ++i) {
            float t = i / 30.f;
            move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            frame();
        }
        for (int i = 0; i < 6; ++i) {
            move(to.x, to.y);
            frame();
        }
        if (lift) {
            up(to.x, to.y);
            frame();
        }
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

    ScreenOfSize renderer;
    NullAudio audio;
    NullServices services;

private:
    double dt_;
    double realClock_ = 0;
    InputFrame pending_;
    std::unique_ptr<GameApp> app_;
};

}  // namespace dy::test
