#include "scene1.h"

#include "components/effects/tween_effects.h"
#include "game/next_button.h"
#include "game/scene_list.h"
#include "scenes/quacks/arrival_quack.h"

namespace dy {

void scene1::start() {
    disarm("duck1");
    disarm("duck2");
    disarm("button3");
    disarm("stick");
    playSound("ducksound");
    after(1, "CameraMove1");
}

void scene1::CameraMove1() { move("Main Camera").to(-9.6f, 0).time(0.2f).delay(0.7f).ease(Ease::linear).then("Duck_1_Move"); }

void scene1::Duck_1_Move() { move("duck1").to(-11.27f, -1.687f).speed(0.9f).ease(Ease::linear).then("Button_1_True"); }

// A duck that has arrived stands still: its legs lose their swing at once, not at the tap,
// and it quacks its hello.
void scene1::duckArrived(int duck, std::string_view arrow, std::string_view target, std::string_view leg1,
                         std::string_view leg2) {
    quackOnArrival(*this, duck);
    show(arrow);
    arm(target);
    destroy<ButtonEffect2>(leg1);
    destroy<ButtonEffect3>(leg2);
    pauseTweens(leg1);
    pauseTweens(leg2);
}

void scene1::Button_1_True() { duckArrived(1, "Arrow1", "duck1", "f1", "ff1"); }

void scene1::Button1() {
    hide("Arrow1");
    disarm("duck1");
    cue("tasksound", "Hit1");
    after(0.1, "Jaal_1_Move");
}

void scene1::Jaal_1_Move() { move("jaal1").to(-10.8f, -1.665f).time(0.7f).ease(Ease::linear).then("CameraMove2"); }

void scene1::CameraMove2() { move("Main Camera").to(0, 0).time(2).delay(1.7f).ease(Ease::linear).then("Duck_2_Move"); }

void scene1::Duck_2_Move() { move("duck2").to(0.73f, -1.687f).speed(0.9f).ease(Ease::linear).then("Button_2_True"); }

void scene1::Button_2_True() { duckArrived(2, "Arrow2", "duck2", "f2", "ff2"); }

void scene1::Button2() {
    hide("Arrow2");
    disarm("duck2");
    cue("tasksound1", "Hit2");
    setAlpha("jaal2", 0);
    setAlpha("jaal3", 1);
    after(0.5, "Button_3_True");
}

void scene1::Button_3_True() {
    show("Arrow3");
    setAlpha("button3", 1);
    arm("button3");
}

void scene1::Button3() {
    hide("Arrow3");
    setAlpha("button3", 0);
    disarm("button3");
    cue("tasksound2", "Hit4");
    after(0.5, "ChainDown");
}

void scene1::ChainDown() { move("chain").to(1.07f, 1.0449f).time(0.15f).ease(Ease::linear).then("ChainUp"); }

void scene1::ChainUp() {
    GameObject& chain = find("chain");
    find("duck2").attach(&chain);
    find("jaal3").attach(&chain);
    move(chain).to(1.07f, 10.5f).time(2.5f).delay(0.5f).ease(Ease::linear).then("CameraMove3");
}

void scene1::CameraMove3() { move("Main Camera").to(9.6f, 0).time(2).delay(0.7f).ease(Ease::linear).then("Duck_3_Move"); }

void scene1::Duck_3_Move() { move("duck3").to(11.35f, -1.687f).speed(0.9f).ease(Ease::linear).then("Button_4_True"); }

void scene1::Button_4_True() { duckArrived(3, "Arrow4", "stick", "f3", "ff3"); }

void scene1::Button4() {
    hide("Arrow4");
    disarm("stick");
    cue("tasksound", "Hit4");
    after(0.5, "Rotate");
}

void scene1::Rotate() {
    rotate("stick").z(-65).time(0.5f).delay(0.1f).ease(Ease::easeOutBounce).then("");
    rotate("basket").z(37).time(0.5f).delay(0.3f).ease(Ease::easeOutBounce).then("");
    after(1, "Step20");
}

void scene1::Step20() {
    cue("tasksound1", "Hit5");
    log(" Next Button Comes in the Scene 1 ... Trap Scene ");
    stopSound("ducksound");
    after(1, "next1");
}

void scene1::next1() {
    particles();
    bounceInNext(*this, 12.55f, -2.16f);
}

void scene1::particles() { cue("wellsound", "Line1"); }

void scene1::play() { goToScene(rt(), kScene2); }

}  // namespace dy
