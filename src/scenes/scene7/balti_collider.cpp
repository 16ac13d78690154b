#include "balti_collider.h"

#include <array>
#include <string>

#include "components/drag/drag_members.h"
#include "game/game_manager.h"
#include "runtime/sprite.h"

namespace dy {

namespace {
struct Reward {
    const char* sound;
    const char* burst;
};
// One cheer per egg in the bucket, by how many are in it now.
constexpr std::array<Reward, 7> kRewards{{{"coolsound", "Hit4"},
                                          {"bestsound", "Hit3"},
                                          {"supersound", "Hit1"},
                                          {"funtasticsound", "Hit2"},
                                          {"awesomesound", "Hit3"},
                                          {"coolsound", "Hit5"},
                                          {"goodworksound", "Hit4"}}};
constexpr float kOpeningLeft = 2.65f, kOpeningRight = 4.25f;
}  // namespace

void BaltiCollider::onTriggerEnter(BoxCollider& other) {
    if (gameObject().name() != "BaltiCollider") return;
    GameObject& egg = other.gameObject();
    if (egg.tag() != "damage") return;
    log(" Damage  And Balti  Collision  ");
    other.enabled = false;
    egg.setTag("Untagged");
    // Taken from the finger: no release follows, so the egg stays with the bucket.
    egg.destroy<s7_Drag1>();
    egg.attach(nullptr);
    GameManager& gm = GameManager::Instance();
    std::string dragged = "egg" + std::to_string(gm.DragNum);
    pauseTweens(dragged);
    Vec3 bucket = find("balti").localPosition;
    egg.localPosition = {bucket.x, bucket.y + 1.5f, 0};
    if (auto* s = egg.get<Sprite>()) s->order = 100;
    move(dragged)
        .to(rt().randomFloat(kOpeningLeft, kOpeningRight), bucket.y - 0.15f)
        .time(0.7f)
        .delay(0.3f)
        .ease(Ease::linear);
    hide("Arrow");
    int count = ++gm.LeftCount;
    if (count >= 1 && count <= static_cast<int>(kRewards.size())) cue(kRewards[count - 1].sound, kRewards[count - 1].burst);
    if (count == 7) callStep("scene7", "Step20");
}

}  // namespace dy
