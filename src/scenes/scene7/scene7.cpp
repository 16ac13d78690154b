#include "scene7.h"

#include <string>

#include "components/drag/drag_members.h"
#include "game/game_manager.h"
#include "game/next_button.h"
#include "game/scene_list.h"
#include "runtime/sound.h"

namespace dy {

namespace {
// Each carrier glides to the far end of the belt and jumps back to its start, both out of
// sight, so the belt looks endlessly loaded.
constexpr float kBeltEndX = 16.96f;
constexpr float kBeltStartX = -8.5f;
constexpr float kBeltSpeed = 2;  // units per second

std::string egg(int n) { return "egg" + std::to_string(n); }
}  // namespace

void scene7::start() {
    GameManager::Instance(rt()).LeftCount = 0;
    after(0.5, "TextShow");
}

void scene7::TextShow() {
    scale("text").to(1, 1).time(0.5f).ease(Ease::easeInOutBounce);
    after(3.5, "TextDisp");
}

void scene7::TextDisp() {
    scale("text").to(0, 0).time(0.3f).ease(Ease::easeInOutElastic);
    for (const Carrier& c : kCarriers) after(0.6, c.glide);
    after(0.5, "AddDrag");
}

void scene7::AddDrag() {
    need<SpriteAnimator>("belt").play();
    for (int n = 1; n <= kEggs; ++n) {
        add<s7_Drag1>(egg(n));
        enableCollider(egg(n));
    }
}

void scene7::glide(int c) {
    move(kCarriers[c].name).to(kBeltEndX, 0).speed(kBeltSpeed).ease(Ease::linear).then(kCarriers[c].wrap);
}

void scene7::wrap(int c) {
    find(kCarriers[c].name).localPosition = {kBeltStartX, 0, 0};
    glide(c);
}

void scene7::Step20() {
    Dest();
    GameManager::Instance(rt()).LeftCount = 0;
    need<SpriteAnimator>("belt").stop();
    for (const Carrier& c : kCarriers) stopTweens(c.name);
    after(1, "next1");
}

// The good eggs stay on the stopped belt and can no longer be picked up.
void scene7::Dest() {
    for (int n = 1; n <= kEggs; n += 2) destroy<s7_Drag1>(egg(n));
}

void scene7::next1() {
    particles();
    bounceInNext(*this, 3.45f, 0.678f);
}

void scene7::particles() { cue("nicesound", "Line5"); }

void scene7::play() { goToScene(rt(), kScene8); }

}  // namespace dy
