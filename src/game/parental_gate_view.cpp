#include "parental_gate_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/easing.h"
#include "runtime/runtime.h"
#include "runtime/sprite.h"

namespace dy {

namespace {

using Rules = ParentalGateRules;

constexpr std::array<const char*, 10> kWords = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                               "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
// Above everything a scene draws, so its backdrop takes every tap of the world.
constexpr int kOrder = 900;
constexpr float kTileSize = 0.9f, kTilePitch = 1.25f, kTileRowY[2] = {-0.58f, -1.58f};
constexpr float kSlotSize = 0.56f, kSlotPitch = 0.72f, kSlotY = 0.26f;
constexpr float kBackSize = 1.0f;
constexpr int kClockParts = 12;
constexpr float kShackleOpen = 0.42f;  // how far the shackle stands up while the padlock is open
constexpr double kCloseSeconds = 0.6, kOpenSeconds = 0.5, kOpenHold = 0.5, kShakeSeconds = 0.45,
                 kPopSeconds = 0.2;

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

GameObject& text(Runtime& rt, GameObject* parent, std::string name, std::string words, Vec3 at, float height,
                 int order) {
    GameObject* o = rt.world.create(std::move(name), parent);
    o->localPosition = at;
    auto* t = o->add<TextMesh>();
    t->text = std::move(words);
    t->height = height;
    t->order = order;
    return *o;
}

GameObject& group(Runtime& rt, GameObject* parent, std::string name) { return *rt.world.create(std::move(name), parent); }

void collider(GameObject& o, Vec2 size) { o.add<BoxCollider>()->size = {size.x, size.y, 1}; }

float eased(Ease e, double from, double seconds, double now) {
    return ease(e, static_cast<float>(std::clamp((now - from) / seconds, 0.0, 1.0)));
}

std::string questionWords(const Rules& rules) {
    std::string s;
    for (int d : rules.question()) s += (s.empty() ? "" : ",  ") + std::string(kWords[static_cast<size_t>(d)]);
    return s;
}

}  // namespace

void ParentalGateView::build(Runtime& rt, GameObject& root) {
    rt_ = &rt;
    GameObject& backdrop =
        sprite(rt, &root, "GateBackdrop", "sprites/gate/backdrop.svg", {9.8f, 5.6f}, {0, 0, 0}, kOrder);
    backdrop.get<Sprite>()->detail = 1.f / 16;  // one colour over the view: a few pixels draw it as well
    collider(backdrop, {9.8f, 5.6f});
    areas_.emplace_back(backdrop.handle(), Rules::kNowhere);
    sprite(rt, &root, "GateBoard", "sprites/gate/board.svg", {8.6f, 5.1f}, {0, -0.1f, 0}, kOrder + 1);
    text(rt, &root, "GateTitle", "For grown-ups", {0.25f, 1.82f, 0}, 0.4f, kOrder + 3);
    GameObject& back =
        sprite(rt, &root, "GateBack", "sprites/gate/back.svg", {0.95f, 0.95f}, {-3.55f, 1.72f, 0}, kOrder + 3);
    collider(back, {kBackSize, kBackSize});
    back_ = back.handle();
    areas_.emplace_back(back.handle(), kBack);

    GameObject& q = group(rt, &root, "GateQuestion");
    question_ = q.handle();
    text(rt, &q, "GateText", "Press and hold these numbers, in this order:", {0, 1.3f, 0}, 0.24f, kOrder + 3);
    words_ = text(rt, &q, "GateWords", "", {0, 0.86f, 0}, 0.34f, kOrder + 3).handle();
    GameObject& row = group(rt, &q, "GateSlots");
    slotRow_ = row.handle();
    for (int i = 0; i < Rules::kDigits; ++i) {
        float x = (static_cast<float>(i) - (Rules::kDigits - 1) / 2.f) * kSlotPitch;
        GameObject& slot = sprite(rt, &row, "GateSlot" + std::to_string(i), "sprites/gate/slot.svg",
                                  {kSlotSize, kSlotSize}, {x, kSlotY, 0}, kOrder + 2);
        slots_[i] = slot.handle();
        slotDigits_[i] = text(rt, &slot, "digit", "", {0, -0.02f, 0}, 0.36f, kOrder + 4).handle();
    }
    for (int k = 0; k < Rules::kTiles; ++k) {
        float x = (static_cast<float>(k % 5) - 2) * kTilePitch;
        GameObject& tile = sprite(rt, &q, tileName(k), "sprites/gate/key.svg", {kTileSize, kTileSize},
                                  {x, kTileRowY[k / 5], 0}, kOrder + 2);
        collider(tile, {kTileSize, kTileSize});
        tiles_[k] = tile.handle();
        areas_.emplace_back(tile.handle(), k);
        GameObject& fill = sprite(rt, &tile, "fill", "sprites/gate/key_fill.svg", {kTileSize * 0.9f, kTileSize * 0.9f},
                                  {0, 0, 0}, kOrder + 3);
        fill.localScale = {0, 0, 1};
        fills_[k] = fill.handle();
        digits_[k] = text(rt, &tile, "digit", "", {0, -0.04f, 0}, 0.52f, kOrder + 4).handle();
    }

    GameObject& l = group(rt, &root, "GateLock");
    lock_ = l.handle();
    text(rt, &l, "GateLockText", "Too many wrong answers. Please wait.", {0, 1.3f, 0}, 0.24f, kOrder + 3);
    GameObject& padlock =
        sprite(rt, &l, "GatePadlock", "sprites/gate/padlock_body.svg", {1.5f, 1.3f}, {-1.45f, -1.05f, 0}, kOrder + 4);
    shackle_ = sprite(rt, &padlock, "GateShackle", "sprites/gate/padlock_shackle.svg", {1.1f, 1.2f},
                      {0, 0.72f, 0}, kOrder + 3)
                   .handle();
    GameObject& clock =
        sprite(rt, &l, "GateClock", "sprites/gate/clock_face.svg", {1.9f, 1.9f}, {1.45f, -0.45f, 0}, kOrder + 2);
    for (int i = 0; i < kClockParts; ++i) {
        GameObject& part = sprite(rt, &clock, "GateClockPart" + std::to_string(i), "sprites/gate/clock_part.svg",
                                  {1.9f, 1.9f}, {0, 0, 0}, kOrder + 3);
        part.localEuler.z = -360.f / kClockParts * static_cast<float>(i);  // clockwise from twelve
        clockParts_.push_back(part.handle());
    }
    hand_ = sprite(rt, &clock, "GateClockHand", "sprites/gate/clock_hand.svg", {1.9f, 1.9f}, {0, 0, 0}, kOrder + 4)
                .handle();
    wait_ = text(rt, &l, "GateWait", "", {1.45f, -1.72f, 0}, 0.3f, kOrder + 3).handle();
    setScreen(false);
}

bool ParentalGateView::over(int area, Vec2 world) const {
    bool tile = area >= 0 && area < Rules::kTiles;
    if (!tile && area != kBack) return false;
    GameObject* o = rt_->world.get(tile ? tiles_[area] : back_);
    if (!o || !o->activeInHierarchy()) return false;
    Vec2 p = o->worldTransform().inverse().apply(world);
    float half = (tile ? kTileSize : kBackSize) / 2;
    return std::abs(p.x) <= half && std::abs(p.y) <= half;
}

void ParentalGateView::setScreen(bool lock) {
    lockScreen_ = lock;
    if (GameObject* o = rt_->world.get(question_)) o->setActive(!lock);
    if (GameObject* o = rt_->world.get(lock_)) o->setActive(lock);
}

void ParentalGateView::show(const ParentalGateRules& rules, double now) {
    if (rules.locked(now) && (!lockScreen_ || unlockedAt_ >= 0)) {
        setScreen(true);
        lockShownAt_ = now;
        unlockedAt_ = -1;
    }
    if (lockScreen_ && !rules.locked(now)) {
        // The padlock opens first, then the new question comes.
        if (unlockedAt_ < 0) unlockedAt_ = now;
        if (now >= unlockedAt_ + kOpenSeconds + kOpenHold) setScreen(false), unlockedAt_ = -1;
    }
    if (lockScreen_) {
        seenFailed_ = rules.failedQuestions();  // the padlock said it; no shake when the pad comes back
        showLock(rules, now);
    } else {
        showQuestion(rules, now);
    }
}

void ParentalGateView::showQuestion(const ParentalGateRules& rules, double now) {
    World& w = rt_->world;
    if (seenFailed_ >= 0 && rules.failedQuestions() != seenFailed_) shakeAt_ = now;
    seenFailed_ = rules.failedQuestions();
    if (rules.questionsAsked() != seenQuestion_) {
        seenQuestion_ = rules.questionsAsked();
        if (GameObject* o = w.get(words_)) o->get<TextMesh>()->text = questionWords(rules);
        for (int k = 0; k < Rules::kTiles; ++k)
            if (GameObject* o = w.get(digits_[k])) o->get<TextMesh>()->text = std::to_string(rules.digitOn(k));
    }
    const auto& entered = rules.entered();
    if (entered.size() > seenEntered_) popAt_ = now;
    seenEntered_ = entered.size();
    for (int i = 0; i < Rules::kDigits; ++i) {
        bool filled = static_cast<size_t>(i) < entered.size();
        if (GameObject* o = w.get(slotDigits_[i]))
            o->get<TextMesh>()->text = filled ? std::to_string(entered[static_cast<size_t>(i)]) : "";
        if (GameObject* o = w.get(slots_[i])) {
            float s = filled && static_cast<size_t>(i) + 1 == entered.size()
                          ? 1.25f - 0.25f * eased(Ease::easeOutBack, popAt_, kPopSeconds, now)
                          : 1.f;
            o->localScale = {s, s, 1};
        }
    }
    // A failed question shakes the answer row and tints it; the new question is already up.
    float shake = 1 - eased(Ease::linear, shakeAt_, kShakeSeconds, now);
    if (GameObject* row = w.get(slotRow_))
        row->localPosition.x = 0.12f * shake * std::sin(static_cast<float>(now - shakeAt_) * 50.f);
    for (ObjectHandle h : slots_)
        if (GameObject* o = w.get(h)) o->get<Sprite>()->color = {1, 1 - 0.55f * shake, 1 - 0.55f * shake, 1};
    // The same ring on whichever tile is pressed: nothing tells the right one.
    int pressing = rules.pressingTile();
    for (int k = 0; k < Rules::kTiles; ++k)
        if (GameObject* fill = w.get(fills_[k])) {
            float s = k == pressing ? static_cast<float>(rules.pressProgress(now)) : 0.f;
            fill->localScale = {s, s, 1};
        }
}

void ParentalGateView::showLock(const ParentalGateRules& rules, double now) {
    World& w = rt_->world;
    float up = unlockedAt_ >= 0 ? eased(Ease::easeOutBack, unlockedAt_, kOpenSeconds, now)
                                : 1 - eased(Ease::easeOutBounce, lockShownAt_, kCloseSeconds, now);
    if (GameObject* s = w.get(shackle_)) s->localPosition.y = 0.72f + kShackleOpen * up;
    double length = std::max(rules.lockLength(), 1e-9);
    double left = std::max(0.0, rules.lockEnds() - now);
    float done = static_cast<float>(std::clamp(1 - left / length, 0.0, 1.0));
    int parts = static_cast<int>(std::floor(done * kClockParts + 1e-4f));
    for (int i = 0; i < kClockParts; ++i)
        if (GameObject* o = w.get(clockParts_[static_cast<size_t>(i)])) o->setActive(i < parts);
    if (GameObject* h = w.get(hand_)) h->localEuler.z = -360.f * done;
    if (GameObject* o = w.get(wait_)) {
        auto secs = static_cast<long>(std::ceil(left));
        std::string ss = std::to_string(secs % 60);
        o->get<TextMesh>()->text = std::to_string(secs / 60) + (ss.size() < 2 ? ":0" : ":") + ss;
    }
}

}  // namespace dy
