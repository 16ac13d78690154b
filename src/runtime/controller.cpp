#include "controller.h"

#include "sound.h"

namespace dy {

TweenBuilder::TweenBuilder(Controller& c, GameObject& target, TweenKind kind) : rt_(c.rt()) {
    r_.target = target.handle();
    r_.kind = kind;
    r_.completionTarget = c.gameObject().handle();
}

TweenBuilder::~TweenBuilder() { rt_.tweens.start(r_); }

GameObject& Controller::find(std::string_view name) const {
    if (GameObject* o = rt().world.find(name)) return *o;
    throw StepAbort{"object \"" + std::string(name) + "\" not found"};
}

void Controller::setArmed(std::string_view name, bool on) const {
    GameObject& o = find(name);
    if (auto* t = o.get<TapButton>()) t->enabled = on;
    if (auto* c = o.get<BoxCollider>()) c->enabled = on;
}

void Controller::enableTap(std::string_view name, bool on) const {
    GameObject& o = find(name);
    if (auto* t = o.get<TapButton>()) t->enabled = on;
    else if (auto* u = o.get<UIButton>()) u->interactable = on;
}

void Controller::enableCollider(std::string_view name, bool on) const {
    if (auto* c = find(name).get<BoxCollider>()) c->enabled = on;
}

void Controller::setAlpha(std::string_view name, float a) const { need<Sprite>(name).setAlpha(a); }
void Controller::playSound(std::string_view name) const { need<Sound>(name).play(); }
void Controller::stopSound(std::string_view name) const { need<Sound>(name).stop(); }
void Controller::burst(std::string_view name) const { need<ParticleSystem>(name).play(); }

void Controller::after(double seconds, std::string step) const {
    rt().scheduler.delayStep(gameObject().handle(), std::move(step), seconds);
}

void Controller::lockOrientation() const {
    if (rt().platform.services) rt().platform.services->lockLandscapeLeft();
}

}  // namespace dy
