/*
 * Hands finished tween requests to the tween engine and switches, tints or plays objects looked up
 * by name on each call, where a name without an active object throws StepAbort and ends the
 * calling step.
 */
#include "script_component.h"

#include <exception>

#include "sound.h"

namespace dy {

TweenBuilder::TweenBuilder(Component& c, GameObject& target, TweenKind kind)
    : rt_(c.rt()), unwindingAtStart_(std::uncaught_exceptions()) {
    r_.target = target.handle();
    r_.kind = kind;
    r_.completionTarget = c.gameObject().handle();
}

TweenBuilder::~TweenBuilder() {
    // Compares the two counts rather than testing for zero, so a builder made in a destructor
    // during another unwinding still starts its tween: with 1 at construction, 1 now starts it and
    // 2 drops it.
    if (std::uncaught_exceptions() > unwindingAtStart_) return;
    rt_.tweens.start(r_);
}

GameObject& ScriptComponent::find(std::string_view name) const {
    if (GameObject* o = rt().world.find(name)) return *o;
    throw StepAbort{"object \"" + std::string(name) + "\" not found"};
}

void ScriptComponent::setArmed(std::string_view name, bool on) const {
    GameObject& o = find(name);
    if (auto* t = o.get<TapButton>()) t->enabled = on;
    if (auto* c = o.get<BoxCollider>()) c->enabled = on;
}

void ScriptComponent::setTap(std::string_view name, bool on) const {
    GameObject& o = find(name);
    // A TapButton wins; the UIButton is touched only when the object has no TapButton, and having
    // neither is no error.
    if (auto* t = o.get<TapButton>()) t->enabled = on;
    else if (auto* u = o.get<UIButton>()) u->interactable = on;
}

void ScriptComponent::setCollider(std::string_view name, bool on) const {
    if (auto* c = find(name).get<BoxCollider>()) c->enabled = on;
}

void ScriptComponent::setAlpha(std::string_view name, float a) const { need<Sprite>(name).setAlpha(a); }
void ScriptComponent::playSound(std::string_view name) const { need<Sound>(name).play(); }
void ScriptComponent::stopSound(std::string_view name) const { need<Sound>(name).stop(); }
void ScriptComponent::burst(std::string_view name) const { need<ParticleSystem>(name).play(); }
void ScriptComponent::stopBurst(std::string_view name) const { need<ParticleSystem>(name).stop(); }

}  // namespace dy
