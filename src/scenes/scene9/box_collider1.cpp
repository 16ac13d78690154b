#include "box_collider1.h"

#include <array>
#include <string>

#include "components/drag/drag_members.h"
#include "components/drag/take_into.h"
#include "game/game_manager.h"
#include "runtime/sprite.h"

namespace dy {

namespace {
// One cheer per chick in the box, by how many are in it now.
constexpr std::array<Cheer, 6> kRewards{{{"coolsound", "Hit4"},
                                          {"bestsound", "Hit3"},
                                          {"supersound", "Hit1"},
                                          {"funtasticsound", "Hit2"},
                                          {"awesomesound", "Hit3"},
                                          {"coolsound", "Hit5"}}};
constexpr float kHangX = 0.25f, kHangY = 1.5f, kRestY = 0.3f;
constexpr int kInBoxOrder = 12;
constexpr float kTilt = -30;
}  // namespace

void BoxCollider1::onTriggerEnter(BoxCollider& other) {
    if (gameObject().name() != "BoxCollider1") return;
    GameObject& chick = other.gameObject();
    if (chick.tag() != "chicks") return;
    log(" Chicks  And Box  Collision  ");
    std::string dragged = takeFromFinger<s9_Drag1>(*this, other, "chick");
    Vec3 box = find("box1").localPosition;
    chick.localPosition = {box.x + kHangX, box.y + kHangY, 0};
    if (auto* s = chick.get<Sprite>()) s->order = kInBoxOrder;
    chick.localEuler = {0, 0, kTilt};
    move(dragged).to(box.x, box.y + kRestY).time(0.7f).delay(0.3f).ease(Ease::linear);
    int count = ++GameManager::Instance(rt()).LeftCount;
    cheerFor(*this, kRewards, count);
    if (count == 6) callStep("scene9", "CameraMove2");
    hide("Arrow");
}

}  // namespace dy
