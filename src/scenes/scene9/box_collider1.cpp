#include "box_collider1.h"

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
// One cheer per chick in the box, by how many are in it now.
constexpr std::array<Reward, 6> kRewards{{{"coolsound", "Hit4"},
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
    other.enabled = false;
    chick.setTag("Untagged");
    // Taken from the finger: no release follows, so the chick stays with the box.
    chick.destroy<s9_Drag1>();
    chick.attach(nullptr);
    GameManager& gm = GameManager::Instance();
    std::string dragged = "chick" + std::to_string(gm.DragNum);
    pauseTweens(dragged);
    Vec3 box = find("box1").localPosition;
    chick.localPosition = {box.x + kHangX, box.y + kHangY, 0};
    if (auto* s = chick.get<Sprite>()) s->order = kInBoxOrder;
    chick.localEuler = {0, 0, kTilt};
    move(dragged).to(box.x, box.y + kRestY).time(0.7f).delay(0.3f).ease(Ease::linear);
    int count = ++gm.LeftCount;
    if (count >= 1 && count <= static_cast<int>(kRewards.size())) cue(kRewards[count - 1].sound, kRewards[count - 1].burst);
    if (count == 6) callStep("scene9", "CameraMove2");
    hide("Arrow");
}

}  // namespace dy
