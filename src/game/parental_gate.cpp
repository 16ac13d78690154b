#include "parental_gate.h"

#include "game_manager.h"
#include "parental_gate_run.h"
#include "runtime/runtime.h"
#include "runtime/sprite.h"

namespace dy {

bool& ParentalGate::enabled(Runtime& rt) { return GameManager::Instance(rt).parentalGateOn; }

ParentalGate* ParentalGate::current(Runtime& rt) { return rt.world.findComponent<ParentalGate>(); }

void ParentalGate::open(Runtime& rt, std::function<void()> pass, std::function<void()> back) {
    if (!enabled(rt)) {
        if (pass) pass();
        return;
    }
    if (current(rt)) return;
    // On the camera, so it stands in the middle of the view wherever a scene has moved it.
    Camera* cam = rt.world.findComponent<Camera>();
    GameObject* o = rt.world.create("ParentalGate", cam ? &cam->gameObject() : nullptr);
    o->localPosition = {0, 0, cam ? 5.f : -5.f};
    auto* g = o->add<ParentalGate>();
    g->pass_ = std::move(pass);
    g->back_ = std::move(back);
}

ParentalGateRun& ParentalGate::run() const { return ParentalGateRun::of(rt()); }

const ParentalGateRules& ParentalGate::rules() const { return run().rules; }

std::vector<std::string> ParentalGate::answerTiles() const {
    std::vector<std::string> names;
    for (int d : rules().question()) names.push_back(tileName(rules().tileOf(d)));
    return names;
}

void ParentalGate::start() {
    ParentalGateRules& rules = run().rules;
    rules.newQuestion();  // a question left half answered is not taken up again
    view_.build(rt(), gameObject());
    for (auto [object, area] : view_.touchAreas()) {
        if (GameObject* o = rt().world.get(object)) {
            auto* t = o->add<GateTouch>();
            t->area = area;
            t->gate = gameObject().handle();
        }
    }
    heldBefore_ = rt().pointerHeld();
    view_.show(rules, rt().realTime());
}

void ParentalGate::touched(int area, bool down) {
    if (!done_) touches_.push_back({area, down});
}

void GateTouch::forward(bool down) {
    GameObject* g = rt().world.get(gate);
    if (auto* pg = g ? g->get<ParentalGate>() : nullptr) pg->touched(area, down);
}

void ParentalGate::pressFinger(int area, double now) {
    int finger = nextFinger_++;
    fingers_.push_back(finger);
    run().rules.press(finger, area >= 0 ? area : ParentalGateRules::kNowhere, now);
}

void ParentalGate::liftFingers(double now) {
    for (int f : fingers_) run().rules.lift(f, now);
    fingers_.clear();
}

// The runtime follows one finger: a second one pressing lets go of the first and takes
// over, and a press lifted and made again within one frame looks just the same. So a
// press that begins while a finger was down when the frame began is taken for a second
// finger, and counts for nothing; the runtime's lift lifts them all.
void ParentalGate::readTouches(double now) {
    bool held = heldBefore_;
    bool back = false;
    for (size_t i = 0; i < touches_.size(); ++i) {
        const Touch& t = touches_[i];
        if (t.down) {
            if (held && fingers_.empty()) pressFinger(ParentalGateRules::kNowhere, now);  // the one still down
            pressFinger(t.area, now);
            pointerArea_ = t.area;
            pointerOurs_ = true;
            held = true;
            continue;
        }
        liftFingers(now);
        // The back button answers a tap: down and up on it, nothing else in between.
        bool lastOfFrame = i + 1 == touches_.size();
        back = back || (t.area == ParentalGateView::kBack && pointerOurs_ && pointerArea_ == ParentalGateView::kBack &&
                        lastOfFrame && view_.over(ParentalGateView::kBack, rt().pointerWorld()));
        pointerOurs_ = false;
    }
    touches_.clear();
    if (back) {
        finish(false);
        return;
    }
    if (!rt().pointerHeld()) {
        liftFingers(now);  // let go of somewhere the gate was not told of
        pointerOurs_ = false;
    } else if (pointerOurs_ && pointerArea_ >= 0 && !fingers_.empty() && !view_.over(pointerArea_, rt().pointerWorld())) {
        run().rules.slide(fingers_.back(), ParentalGateRules::kNowhere, now);
    }
}

void ParentalGate::update() {
    if (done_) return;
    double now = rt().realTime();
    // The Back key does what the back button does.
    if (rt().backReleased()) {
        finish(false);
        return;
    }
    ParentalGateRules& rules = run().rules;
    int lockOuts = rules.lockOuts();
    readTouches(now);
    if (done_) return;
    rules.advance(now);
    if (rules.lockOuts() > lockOuts)
        log("parental gate locked for " + std::to_string(static_cast<int>(rules.lockLength())) + " s");
    if (rules.passed()) {
        log("parental gate passed");
        finish(true);
        return;
    }
    view_.show(rules, now);
    heldBefore_ = rt().pointerHeld();
}

void ParentalGate::finish(bool passed) {
    done_ = true;
    liftFingers(rt().realTime());
    // What the gate guarded goes on after every update of this frame: a Back release that
    // closed the gate must not also reach the scene behind it (the menu's quit dialog).
    std::function<void()> then = passed ? pass_ : back_;
    if (then) rt().scheduler.routine(handleOf(run()), 0, std::move(then));
    rt().world.destroy(gameObject());
}

void ParentalGate::onDestroy() {
    if (!done_) liftFingers(rt().realTime());  // gone with its scene: no finger stays down in the rules
}

}  // namespace dy
