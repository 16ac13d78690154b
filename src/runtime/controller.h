#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "component.h"
#include "runtime.h"
#include "sprite.h"
#include "tween.h"

namespace dy {

class Controller;

// A fluent tween request; it is handed to the tween engine when the statement ends.
class TweenBuilder {
public:
    TweenBuilder(Controller& c, GameObject& target, TweenKind kind);
    ~TweenBuilder();
    TweenBuilder(const TweenBuilder&) = delete;
    TweenBuilder& operator=(const TweenBuilder&) = delete;

    TweenBuilder& x(float v) { r_.x = v; return *this; }
    TweenBuilder& y(float v) { r_.y = v; return *this; }
    TweenBuilder& z(float v) { r_.z = v; return *this; }
    TweenBuilder& to(float vx, float vy) { r_.x = vx, r_.y = vy; return *this; }
    TweenBuilder& position(Vec3 p) { r_.position = p; return *this; }
    TweenBuilder& time(float s) { r_.time = s; return *this; }
    TweenBuilder& speed(float s) { r_.speed = s; return *this; }
    TweenBuilder& delay(float s) { r_.delay = s; return *this; }
    TweenBuilder& ease(Ease e) { r_.ease = e; return *this; }
    TweenBuilder& loop() { r_.loop = TweenLoop::loop; return *this; }
    TweenBuilder& pingPong() { r_.loop = TweenLoop::pingPong; return *this; }
    TweenBuilder& then(std::string step) { r_.completion = std::move(step); return *this; }

private:
    Runtime& rt_;
    TweenRequest r_;
};

// A scene controller: its steps are methods registered by name.
class Controller : public Component {
public:
    using StepFn = std::function<void(Controller&)>;
    using StepTable = std::unordered_map<std::string, StepFn, StringHash, std::equal_to<>>;
    virtual const StepTable& steps() const = 0;

    template <class T>
    static StepTable makeSteps(std::initializer_list<std::pair<const char*, void (T::*)()>> list) {
        StepTable t;
        for (auto& [name, fn] : list) t.emplace(name, [fn](Controller& c) { (static_cast<T&>(c).*fn)(); });
        return t;
    }

    // Script helpers; a missing object ends the running step.
    GameObject& find(std::string_view name) const;
    template <class T> T& need(std::string_view name) const {
        GameObject& o = find(name);
        if (T* c = o.get<T>()) return *c;
        throw StepAbort{"\"" + std::string(name) + "\" has no " + std::string(T::kTypeName)};
    }
    void arm(std::string_view name) const { setArmed(name, true); }
    void disarm(std::string_view name) const { setArmed(name, false); }
    void enableTap(std::string_view name, bool on) const;
    void enableCollider(std::string_view name, bool on) const;
    void show(std::string_view name) const { setAlpha(name, 1); }
    void hide(std::string_view name) const { setAlpha(name, 0); }
    void setAlpha(std::string_view name, float a) const;
    void playSound(std::string_view name) const;
    void stopSound(std::string_view name) const;
    void burst(std::string_view name) const;
    void cue(std::string_view sound, std::string_view burstName) const { playSound(sound), burst(burstName); }
    TweenBuilder move(std::string_view name) { return TweenBuilder(*this, find(name), TweenKind::move); }
    TweenBuilder rotate(std::string_view name) { return TweenBuilder(*this, find(name), TweenKind::rotate); }
    TweenBuilder scale(std::string_view name) { return TweenBuilder(*this, find(name), TweenKind::scale); }
    TweenBuilder move(GameObject& o) { return TweenBuilder(*this, o, TweenKind::move); }
    void after(double seconds, std::string step) const;
    void pauseTweens(std::string_view name) const { rt().tweens.pause(find(name).handle()); }
    void resumeTweens(std::string_view name) const { rt().tweens.resume(find(name).handle()); }
    void stopTweens(std::string_view name) const { rt().tweens.stop(find(name).handle()); }
    template <class T> void destroyComponent(std::string_view name) const {
        GameObject& o = find(name);
        o.destroyComponent(o.get<T>());
    }
    void log(std::string text) const { rt().log.info(std::move(text)); }
    void lockOrientation() const;

private:
    void setArmed(std::string_view name, bool on) const;
};

#define DY_STEPS(CLASS, ...)                                                             \
    const StepTable& steps() const override {                                            \
        static const StepTable table = makeSteps<CLASS>({__VA_ARGS__});                   \
        return table;                                                                    \
    }

}  // namespace dy
