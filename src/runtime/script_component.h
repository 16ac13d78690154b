#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "component.h"
#include "runtime.h"
#include "sprite.h"
#include "tween.h"

namespace dy {

// A fluent tween request; it is handed to the tween engine when the statement ends. Its
// completion step, if any, runs on the controller of the component that built it. When an
// argument ends the step (a missing object), the half-built request is dropped: handed on,
// it would replace the running tween of its kind and that one's completion would be lost.
class TweenBuilder {
public:
    TweenBuilder(Component& c, GameObject& target, TweenKind kind);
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
    int unwindingAtStart_;
};

// The helpers every scripted component uses: objects are looked up by name at the moment
// of use, and a missing one ends the running step or handler with one error line.
class ScriptComponent : public Component {
public:
    GameObject& find(std::string_view name) const;
    template <class T> T& need(std::string_view name) const { return need<T>(find(name), name); }
    template <class T> T& need(GameObject& o, std::string_view name) const {
        if (T* c = o.get<T>()) return *c;
        throw StepAbort{"\"" + std::string(name) + "\" has no " + std::string(T::kTypeName)};
    }
    void arm(std::string_view name) const { setArmed(name, true); }
    void disarm(std::string_view name) const { setArmed(name, false); }
    // One of the two alone: the tap button (or UI button), or the box collider.
    void enableTap(std::string_view name) const { setTap(name, true); }
    void disableTap(std::string_view name) const { setTap(name, false); }
    void enableCollider(std::string_view name) const { setCollider(name, true); }
    void disableCollider(std::string_view name) const { setCollider(name, false); }
    void show(std::string_view name) const { setAlpha(name, 1); }
    void hide(std::string_view name) const { setAlpha(name, 0); }
    void setAlpha(std::string_view name, float a) const;
    void playSound(std::string_view name) const;
    void stopSound(std::string_view name) const;
    void burst(std::string_view name) const;
    void stopBurst(std::string_view name) const;
    void cue(std::string_view sound, std::string_view burstName) const { playSound(sound), burst(burstName); }
    TweenBuilder move(std::string_view name) { return TweenBuilder(*this, find(name), TweenKind::move); }
    TweenBuilder rotate(std::string_view name) { return TweenBuilder(*this, find(name), TweenKind::rotate); }
    TweenBuilder scale(std::string_view name) { return TweenBuilder(*this, find(name), TweenKind::scale); }
    TweenBuilder move(GameObject& o) { return TweenBuilder(*this, o, TweenKind::move); }
    // Tweens a UI image's fill amount; the step runs on this object's controller at the end,
    // as long as this component is still there.
    void fill(ObjectHandle image, float from, float to, float seconds, Ease e, std::string step) {
        rt().fills.start(image, from, to, seconds, e, handleOf(*this), std::move(step));
    }
    void pauseTweens(std::string_view name) const { rt().tweens.pause(find(name).handle()); }
    void resumeTweens(std::string_view name) const { rt().tweens.resume(find(name).handle()); }
    void stopTweens(std::string_view name) const { rt().tweens.stop(find(name).handle()); }
    template <class T> T& add(std::string_view name) const { return *find(name).add<T>(); }
    template <class T> void destroy(std::string_view name) const { find(name).destroy<T>(); }
    // Runs a step of the controller found on the named object, at once.
    void callStep(std::string_view controllerObject, std::string_view step) const {
        rt().callStep(controllerObject, step);
    }
    void log(std::string text) const { rt().log.info(std::move(text)); }
    // A timed routine of this component: it waits, acts once and ends with the component.
    void routine(double seconds, std::function<void()> fn, Clock clock = Clock::game) {
        rt().scheduler.routine(handleOf(*this), seconds, std::move(fn), clock);
    }

private:
    void setArmed(std::string_view name, bool on) const;
    void setTap(std::string_view name, bool on) const;
    void setCollider(std::string_view name, bool on) const;
};

}  // namespace dy
