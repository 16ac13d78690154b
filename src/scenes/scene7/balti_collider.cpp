#include "balti_collider.h"

#include <array>
#include <string>

#include "components/drag/drag_members.h"
#include "components/drag/take_into.h"
#include "game/game_manager.h"
#include "runtime/sprite.h"

namespace dy {

namespace {
// One cheer per egg in the bucket, by how many are in it now.
constexpr std::array<Cheer, 7> kRewards{{{"coolsound", "Hit4"},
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
    std::string dragged = takeFromFinger<s7_Drag1>(*this, other, "egg");
    Vec3 bucket = find("balti").localPosition;
    egg.localPosition = {bucket.x, bucket.y + 1.5f, 0};
    if (auto* s = egg.get<Sprite>()) s->order = 100;
    move(dragged)
        .to(rt().randomFloat(kOpeningLeft, kOpeningRight), bucket.y - 0.15f)
        .time(0.7f)
        .delay(0.3f)
        .ease(Ease::linear);
    hide("Arrow");
    int count = ++GameManager::Instance(rt()).LeftCount;
    cheerFor(*this, kRewards, count);
    if (count == 7) callStep("scene7", "Step20");
}

}  // namespace dy
