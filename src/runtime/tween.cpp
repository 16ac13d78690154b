/*
 * Moves, turns and scales objects over time, with one begun tween per object and kind. start
 * stores a request and, when it has no delay, lets begin capture the start values at once;
 * otherwise advance calls begin when the wait is over. advance writes the eased value each frame,
 * and at the end runs the completion step or goes round again. Objects hold the index of their
 * begun tween, so dead entries keep their place during a pass and compact renumbers the indices
 * afterwards.
 */
#include "tween.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime.h"

namespace dy {

namespace {
// Slack in seconds for summed frame times: a tween that lands a hair short of its end still ends
// in that frame.
constexpr double kEps = 1e-9;
}

// The scenes write their times as decimals (0.15 s), which a float holds only nearly:
// 0.15f lies 6e-9 above 0.15, and nine frames at 60 fps would fall just short of it and
// the move would end a frame late. Timing goes by the decimal the float stands for.
double decimalValue(float v) {
    if (v == std::trunc(v)) return v;  // whole numbers (0, 1, 2 s) are exact already
    char buf[32];
#ifdef __EMSCRIPTEN__
    // The web build's C++ library has no float to_chars: the shortest %g that reads back
    // as the same float is the same decimal.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return std::strtod(buf, nullptr);
#else
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = static_cast<double>(v);
    std::from_chars(buf, r.ptr, d);
    return d;
#endif
}

float normalizeAngle(float a) {
    float r = std::fmod(a, 360.f);
    if (r < 0) r += 360.f;
    // Adding 360 to a tiny negative remainder can round to 360 itself, which has to become 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}

// Adds or takes off a single turn: 270 from 0 becomes -90, and a target exactly 180 away stays as
// it is.
float foldAngle(float t, float s) {
    if (t - s < -180.f) return t + 360.f;
    if (t - s > 180.f) return t - 360.f;
    return t;
}

Vec3 TweenEngine::read(const Tween& t) const {
    GameObject* o = rt_.world.get(t.req.target);
    if (!o) return {};
    switch (t.req.kind) {
        case TweenKind::move: return o->position();
        case TweenKind::rotate: return o->localEuler;
        case TweenKind::scale: return o->localScale;
    }
    return {};
}

void TweenEngine::apply(Tween& t, float p) {
    GameObject* o = rt_.world.get(t.req.target);
    if (!o) return;
    float e = ease(t.req.ease, t.backward ? 1.f - p : p);
    Vec3 v = t.from + (t.to - t.from) * e;
    // The last frame lands on the exact end value, whatever rounding the eased sum carries.
    if (p >= 1.f && !t.backward) v = t.to;
    if (p >= 1.f && t.backward) v = t.from;
    switch (t.req.kind) {
        case TweenKind::move: o->setPosition(v); break;
        case TweenKind::rotate: o->localEuler = v; break;
        case TweenKind::scale: o->localScale = v; break;
    }
}

void TweenEngine::start(const TweenRequest& r) {
    GameObject* o = rt_.world.get(r.target);
    if (!o) return;
    if (r.delay <= 0) {
        // Fast path for the common case of a request repeated every frame: compare with
        // the running tween before storing anything.
        int32_t run = o->runningTween[static_cast<int>(r.kind)];
        // Equality covers every field of the request, so the same goal with another completion
        // step counts as new and replaces the running tween.
        if (run >= 0 && tweens_[static_cast<size_t>(run)].alive && tweens_[static_cast<size_t>(run)].req == r)
            return;
    }
    Tween t;
    t.req = r;
    t.delayLeft = decimalValue(r.delay);
    t.bornFrame = rt_.frameIndex();
    tweens_.push_back(std::move(t));
    if (r.delay <= 0) begin(tweens_.size() - 1, 0);
}

bool TweenEngine::begin(size_t i, double leftover) {
    Tween& t = tweens_[i];
    GameObject* o = rt_.world.get(t.req.target);
    if (!o) {
        kill(i);
        return false;
    }
    int k = static_cast<int>(t.req.kind);
    int32_t run = o->runningTween[k];
    // A delayed tween meets the conflict rule only here, when its wait ends: an equal running
    // tween keeps its place, a different one is killed.
    if (run >= 0 && static_cast<size_t>(run) != i && tweens_[static_cast<size_t>(run)].alive) {
        if (tweens_[static_cast<size_t>(run)].req == t.req) {
            kill(i);
            return false;
        }
        kill(static_cast<size_t>(run));  // replaced: its completion step never runs
    }
    o->runningTween[k] = static_cast<int32_t>(i);
    t.phase = Phase::running;
    t.begun = true;
    t.elapsed = leftover;
    // Read when the tween begins, not when it was asked for, so a delayed one sets out from
    // wherever the object is by then.
    t.from = read(t);
    // The fold expects a start in [0, 360): an object at -90 reads as 270, so a target of 0 folds
    // to 360 and the turn is 90 degrees.
    if (t.req.kind == TweenKind::rotate)
        t.from = {normalizeAngle(t.from.x), normalizeAngle(t.from.y), normalizeAngle(t.from.z)};
    t.to = t.from;
    // Single axes are written after position and win over it; an axis nobody asked for keeps its
    // start value.
    if (t.req.position) t.to = *t.req.position;
    if (t.req.x) t.to.x = *t.req.x;
    if (t.req.y) t.to.y = *t.req.y;
    if (t.req.z) t.to.z = *t.req.z;
    if (t.req.kind == TweenKind::rotate) {
        if (t.req.x) t.to.x = foldAngle(t.to.x, t.from.x);
        if (t.req.y) t.to.y = foldAngle(t.to.y, t.from.y);
        if (t.req.z) t.to.z = foldAngle(t.to.z, t.from.z);
    }
    // 3 units at a speed of 2 take 1.5 s. A speed of zero or less gives a duration of 0, which
    // reaches the end at the first advance.
    if (t.req.speed) {
        double dist = decimalValue((t.to - t.from).length());
        double speed = decimalValue(*t.req.speed);
        t.duration = speed > 0 ? dist / speed : 0.0;
    } else {
        t.duration = std::max(0.0, decimalValue(t.req.time));
    }
    return true;
}

void TweenEngine::kill(size_t i) {
    Tween& t = tweens_[i];
    if (!t.alive) return;
    t.alive = false;
    needsCompact_ = true;
    if (GameObject* o = rt_.world.get(t.req.target)) {
        int k = static_cast<int>(t.req.kind);
        // Cleared only if it names this tween: a waiting tween can be killed while another of its
        // kind is running.
        if (o->runningTween[k] == static_cast<int32_t>(i)) o->runningTween[k] = -1;
    }
}

void TweenEngine::advance(double dt) {
    advancing_ = true;
    size_t n = tweens_.size();  // tweens started by completion steps wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Tween* t = &tweens_[i];
        if (!t->alive || t->paused) continue;
        if (t->bornFrame == rt_.frameIndex()) continue;
        if (!rt_.world.get(t->req.target)) {
            kill(i);
            continue;
        }
        double step = dt;
        if (t->phase == Phase::waiting) {
            t->delayLeft -= step;
            if (t->delayLeft > kEps) continue;
            // Time beyond the delay counts towards the run: with 0.010 s left, a frame of 0.016 s
            // starts the tween 0.006 s in.
            double leftover = std::max(0.0, -t->delayLeft);
            if (!t->begun) {
                if (!begin(i, leftover)) continue;
                t = &tweens_[i];
            } else {
                t->phase = Phase::running;
                t->elapsed = leftover;
            }
            // This frame's time has already gone into the delay and the leftover.
            step = 0;
        }
        t->elapsed += step;
        float p = t->duration <= 0 ? 1.f : static_cast<float>(std::min(1.0, t->elapsed / t->duration));
        if (t->elapsed + kEps >= t->duration) p = 1.f;
        apply(*t, p);
        if (p < 1.f) continue;
        double over = std::max(0.0, t->elapsed - t->duration);
        if (t->req.loop == TweenLoop::none) {
            ObjectHandle ctl = t->req.completionTarget;
            // Taken out now because the step may start tweens, which can move the list's storage;
            // t must not be used after runStep.
            std::string next = std::move(t->req.completion);
            // Comes before the step, or a step that asks for the same tween again would be taken
            // for a repeat and ignored.
            kill(i);
            if (!next.empty()) rt_.runStep(ctl, next, StepCause::tween);
            continue;
        }
        if (t->req.loop == TweenLoop::loop) {
            apply(*t, 0.f);  // jump back to the start value
        } else {
            t->backward = !t->backward;  // and back along the same curve
        }
        // The delay is waited again before every further run.
        if (t->req.delay > 0) {
            t->phase = Phase::waiting;
            // The overshoot is taken off the next wait, so repeated runs do not drift later and
            // later.
            t->delayLeft = decimalValue(t->req.delay) - over;
        } else {
            // Only the part of the overshoot that fits in one run is kept: 2.5 s over on a run of
            // 1 s starts the next one 0.5 s in.
            t->elapsed = t->duration > 0 ? std::fmod(over, t->duration) : 0;
        }
    }
    advancing_ = false;
    if (needsCompact_) compact();
}

void TweenEngine::compact() {
    size_t w = 0;
    for (size_t r = 0; r < tweens_.size(); ++r) {
        if (!tweens_[r].alive) continue;
        if (w != r) tweens_[w] = std::move(tweens_[r]);
        ++w;
    }
    tweens_.resize(w);
    needsCompact_ = false;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        // A tween still in its first delay holds no place on the object; writing its index would
        // hide the one that is running.
        if (!t.begun) continue;
        if (GameObject* o = rt_.world.get(t.req.target)) o->runningTween[static_cast<int>(t.req.kind)] = static_cast<int32_t>(i);
    }
}

// Holds delays as well as runs, since advance passes over a paused tween altogether. Tweens
// started afterwards are not paused.
void TweenEngine::pause(ObjectHandle o) {
    for (Tween& t : tweens_)
        if (t.alive && t.req.target == o) t.paused = true;
}

void TweenEngine::resume(ObjectHandle o) {
    for (Tween& t : tweens_)
        if (t.alive && t.req.target == o) t.paused = false;
}

void TweenEngine::stop(ObjectHandle o) {
    for (size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].alive && tweens_[i].req.target == o) kill(i);
    // During advance the indices must stay put, so the compaction is left to the end of that pass.
    if (!advancing_ && needsCompact_) compact();
}

void TweenEngine::forget(ObjectHandle o) {
    // Marks the entries directly instead of calling kill, as the running index on an object that
    // is going needs no clearing.
    for (size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].alive && tweens_[i].req.target == o) tweens_[i].alive = false, needsCompact_ = true;
    if (!advancing_ && needsCompact_) compact();
}

void TweenEngine::clear() {
    tweens_.clear();
    needsCompact_ = false;
}

size_t TweenEngine::count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.alive; }));
}

// A begun tween counts even while paused or waiting between loops, because it keeps its index on
// the object.
bool TweenEngine::hasRunning(ObjectHandle o, TweenKind k) const {
    GameObject* obj = rt_.world.get(o);
    if (!obj) return false;
    int32_t i = obj->runningTween[static_cast<int>(k)];
    return i >= 0 && tweens_[static_cast<size_t>(i)].alive;
}

bool TweenEngine::isTweening(ObjectHandle o) const {
    for (const Tween& t : tweens_)
        if (t.alive && t.req.target == o) return true;
    return false;
}

}  // namespace dy
