#include "scene8.h"

#include <charconv>
#include <string>

#include "components/drag/drag_members.h"
#include "components/effects/tween_effects.h"
#include "game/next_button.h"
#include "game/scene_list.h"
#include "runtime/sprite.h"

namespace dy {

namespace {
// The readouts show believable numbers for an incubator: humidity 56..64 %, temperature
// 99..102 °F; the runtime's random whole numbers leave out their upper bound.
constexpr int kHumLow = 56, kHumHigh = 64;
constexpr int kTempLow = 99, kTempHigh = 102;
constexpr float kBurstAboveBasket = 0.3f;
}  // namespace

void scene8::start() {
    disarm("lid");
    after(1, "BasketIn");
}

void scene8::BasketIn() { move("basket").to(kBasketX, kBasketY).time(1).ease(Ease::linear).then("LidBtnTrue"); }

void scene8::LidBtnTrue() {
    show("Arrow1");
    arm("lid");
}

void scene8::LidButton() {
    hide("Arrow1");
    disarm("lid");
    cue("tasksound", "Hit4");
    after(0.5, "LidDown");
}

void scene8::LidDown() { move("lid").to(kLidOpenX, kLidY).time(1).ease(Ease::linear).then("addDrag1"); }

void scene8::addDrag1() {
    show("Arrow2");
    for (std::string_view egg : kEggs) add<s8_Drag1>(egg);
    for (std::string_view egg : kEggs) add<ButtonEffect>(egg);
}

void scene8::LidUp() { move("lid").to(kLidClosedX, kLidY).time(1).ease(Ease::linear).then("StartNumber"); }

void scene8::StartNumber() {
    cue("tasksound2", "Hit4");
    speed(1.5);
}

TextMesh& scene8::readout(ObjectHandle h, const char* field) const {
    GameObject* o = rt().world.get(h);
    if (!o) throw StepAbort{std::string("the readout \"") + field + "\" of scene8 is gone"};
    return need<TextMesh>(*o, o->name());
}

void scene8::speed(double duration) {
    routine(duration, [this] {
        TextMesh& dayText = readout(days, "days");
        const std::string& t = dayText.text;
        int d = 0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
        if (ec != std::errc() || end != t.data() + t.size())
            throw StepAbort{"the day counter shows \"" + t + "\", not a whole number"};
        if (d > kLastDay - 1) {
            after(0.5, "BrokenShow");
            return;
        }
        dayText.text = std::to_string(d + 1);
        readout(hum, "hum").text = std::to_string(rt().randomInt(kHumLow, kHumHigh + 1));
        readout(tempp, "tempp").text = std::to_string(rt().randomInt(kTempLow, kTempHigh + 1));
        speed(0.5);
    });
}

// The five shells give way together, so one crack serves them all.
void scene8::BrokenShow() {
    playSound("eggcrack");
    for (std::string_view place : kPlaces) hide(place);
    for (std::string_view shell : kShells) show(shell);
    for (std::string_view shell : kShellTops) show(shell);
    cue("tasksound1", "spiral6");
    after(0.5, "ChicksShow");
}

void scene8::ChicksShow() {
    for (std::string_view chick : kChicks) show(chick);
    playSound("peep");
    after(0.5, "LidDown2");
}

void scene8::LidDown2() { move("lid").to(kLidOpenX, kLidY).time(1).ease(Ease::linear).then("addDrag2"); }

// The Hit bursts have cheered the lid and the eggs in the incubator; from now on they
// cheer the chicks arriving in the basket.
void scene8::addDrag2() {
    Vec3 basket = find("basket").position();
    for (int n = 1; n <= 5; ++n) {
        GameObject& b = find("Hit" + std::to_string(n));
        b.setPosition({basket.x, basket.y + kBurstAboveBasket, b.position().z});
    }
    for (std::string_view chick : kChicks) add<s8_Drag2>(chick);
    for (std::string_view chick : kChicks) add<ButtonEffect>(chick);
}

void scene8::BasketOut() {
    GameObject& basket = find("basket");
    for (std::string_view chick : kChicks) find(chick).attach(&basket);
    move(basket).to(kBasketGoneX, kBasketY).time(1).delay(1).ease(Ease::linear).then("Step20");
}

void scene8::Step20() {
    log(" Next Button Comes in the Scene 8 ...  Incubator ");
    after(1, "next1");
}

void scene8::next1() {
    particles();
    bounceInNext(*this, 4.05f, -2.5f);
}

void scene8::particles() { cue("wellsound", "Line2"); }

void scene8::play() { goToScene(rt(), kScene9); }

}  // namespace dy
