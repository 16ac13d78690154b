/*
 * Lays a press-and-hold question over the current scene and runs one of two callbacks according to
 * how it ends. open() creates the object and hands it the callbacks, and start() builds the board.
 * From then on the GateKey components report presses and releases to the gate, which they look up
 * through a handle. A report from a number key only changes which key counts as held; update()
 * measures the time and decides. done_ marks the end, so the pass and back callbacks cannot both
 * run.
 */
#include "parental_gate.h"

#include <algorithm>
#include <array>

#include "runtime/runtime.h"
#include "runtime/sprite.h"

namespace dy {

namespace {

// Indexed by the digit itself, so ZERO has to stay in front although the gate draws only 1 to 9.
constexpr std::array<const char*, 10> kWords = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                               "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
// Above everything a scene draws, so its backdrop takes every tap of the world.
constexpr int kOrder = 900;
// Picture and collider of a key share this size, so the touch area matches what is seen.
constexpr float kKeySize = 1.3f;

GameObject& sprite(Runtime& rt, GameObject* parent, std::string name, const char* image, Vec2 size, Vec3 at,
                   int order) {
    GameObject* o = rt.world.create(std::move(name), parent);
    o->localPosition = at;
    auto* s = o->add<Sprite>();
    s->image = image;
    s->size = size;
    s->order = order;
    return *o;
}

void text(Runtime& rt, GameObject* parent, std::string name, std::string words, Vec3 at, float height, int order) {
    GameObject* o = rt.world.create(std::move(name), parent);
    o->localPosition = at;
    auto* t = o->add<TextMesh>();
    t->text = std::move(words);
    t->height = height;
    t->order = order;
}

void collider(GameObject& o, Vec2 size) { o.add<BoxCollider>()->size = {size.x, size.y, 1}; }

}  // namespace

ParentalGate* ParentalGate::current(Runtime& rt) { return rt.world.findComponent<ParentalGate>(); }

void ParentalGate::open(Runtime& rt, std::function<void()> pass, std::function<void()> back) {
    // With the gate off, pass runs before open() returns and back is dropped.
    if (!enabled) {
        if (pass) pass();
        return;
    }
    // The callbacks of a refused second call are dropped too; neither will run.
    if (current(rt)) return;
    // On the camera, so it stands in the middle of the view wherever a scene has moved it.
    Camera* cam = rt.world.findComponent<Camera>();
    GameObject* o = rt.world.create("ParentalGate", cam ? &cam->gameObject() : nullptr);
    o->localPosition = {0, 0, cam ? 5.f : -5.f};
    auto* g = o->add<ParentalGate>();
    g->pass_ = std::move(pass);
    g->back_ = std::move(back);
}

void ParentalGate::start() { build(); }

void ParentalGate::build() {
    Runtime& r = rt();
    GameObject* root = &gameObject();
    // The answer and where it sits change every time, so nothing can be learnt by heart.
    answer_ = r.randomInt(0, kKeys);
    int digits[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Fisher-Yates shuffle. The upper bound of randomInt() is taken as excluded: i = 8 draws an
    // index from 0 to 8, so a digit may also stay where it is.
    for (int i = 8; i > 0; --i) std::swap(digits[i], digits[r.randomInt(0, i + 1)]);
    // The first four of nine shuffled digits are all different, so the word in the instruction
    // fits exactly one key.
    for (int k = 0; k < kKeys; ++k) digits_[k] = digits[k];

    GameObject& backdrop = sprite(r, root, "GateBackdrop", "sprites/gate/backdrop.svg", {9.8f, 5.6f}, {0, 0, 0}, kOrder);
    backdrop.get<Sprite>()->detail = 1.f / 16;  // one colour over the view: a few pixels draw it as well
    collider(backdrop, {9.8f, 5.6f});
    sprite(r, root, "GateBoard", "sprites/gate/board.svg", {7.2f, 4.6f}, {0, -0.1f, 0}, kOrder + 1);
    text(r, root, "GateTitle", "For grown-ups", {0.3f, 1.55f, 0}, 0.42f, kOrder + 3);
    text(r, root, "GateText",
         std::string("Press and hold the number ") + kWords[digits_[answer_]] + "\nfor 3 seconds to go on.",
         {0, 0.75f, 0}, 0.28f, kOrder + 3);
    for (int k = 0; k < kKeys; ++k) {
        // Centres the row on the board: with four keys x is -2.325, -0.775, 0.775 and 2.325, which
        // leaves 0.25 between keys 1.3 wide.
        float x = (k - (kKeys - 1) / 2.f) * 1.55f;
        GameObject& key = sprite(r, root, keyName(k), "sprites/gate/key.svg", {kKeySize, kKeySize}, {x, -0.75f, 0},
                                 kOrder + 2);
        collider(key, {kKeySize, kKeySize});
        auto* gk = key.add<GateKey>();
        gk->key = k;
        gk->gate = root->handle();
        // Ordered between the key and its digit, so the number stays readable while the fill grows
        // over the key.
        GameObject& fill = sprite(r, &key, "fill", "sprites/gate/key_fill.svg", {kKeySize * 0.9f, kKeySize * 0.9f},
                                  {0, 0, 0}, kOrder + 3);
        fill.localScale = {0, 0, 1};
        fills_[k] = fill.handle();
        text(r, &key, "digit", std::to_string(digits_[k]), {0, -0.05f, 0}, 0.7f, kOrder + 4);
    }
    GameObject& back = sprite(r, root, "GateBack", "sprites/gate/back.svg", {1.0f, 1.0f}, {-3.0f, 1.55f, 0}, kOrder + 3);
    collider(back, {1.0f, 1.0f});
    auto* bk = back.add<GateKey>();
    // No number key has a negative index, so onPointerUp() can tell the back button by it.
    bk->key = -1;
    bk->gate = root->handle();
}

void ParentalGate::pressed(int key) {
    if (done_) return;
    // The latest press wins and starts from zero, so time cannot be added up over several keys.
    held_ = key;
    heldFor_ = 0;
}

void ParentalGate::released(int key) {
    // A late release of an earlier key must not break the hold on the current one.
    if (key != held_) return;
    // Letting go before the time is up starts the count again.
    held_ = -1;
    heldFor_ = 0;
}

void ParentalGate::backPressed() {
    if (done_) return;
    // Set before the callback runs, so that an update or press still reaching this object does
    // nothing.
    done_ = true;
    close();
    if (back_) back_();
}

void ParentalGate::update() {
    if (done_) return;
    bool holding = held_ >= 0 && rt().pointerHeld();
    // Forgetting the key means that a hold ended without released() needs a fresh press to count
    // again.
    if (!holding) held_ = -1;
    // The ring fills on the right key only: a grown-up sees the hold working, a wrong key
    // held gets nowhere and starts nothing.
    heldFor_ = holding && held_ == answer_ ? heldFor_ + static_cast<float>(rt().deltaTime()) : 0;
    for (int k = 0; k < kKeys; ++k)
        if (GameObject* fill = rt().world.get(fills_[k])) {
            // After 1.5 of the 3 seconds the scale is 0.5; the cap keeps a long last frame from
            // growing the fill past the key.
            float s = k == answer_ ? std::min(1.f, heldFor_ / holdSeconds) : 0.f;
            fill->localScale = {s, s, 1};
        }
    // Wrong keys need no test of their own here, as heldFor_ stays 0 for them.
    if (heldFor_ < holdSeconds) return;
    done_ = true;
    log("parental gate passed");
    close();
    if (pass_) pass_();
}

void ParentalGate::close() { rt().world.destroy(gameObject()); }

void GateKey::onPointerDown() {
    GameObject* g = rt().world.get(gate);
    auto* pg = g ? g->get<ParentalGate>() : nullptr;
    // The back button does nothing on the way down; it acts on release.
    if (pg && key >= 0) pg->pressed(key);
}

void GateKey::onPointerUp() {
    GameObject* g = rt().world.get(gate);
    auto* pg = g ? g->get<ParentalGate>() : nullptr;
    if (!pg) return;
    if (key >= 0)
        pg->released(key);
    else
        pg->backPressed();
}

}  // namespace dy
