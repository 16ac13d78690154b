#include "main_menu.h"

#include "ads/vask_ad_handler.h"
#include "game_manager.h"
#include "parental_gate.h"
#include "scene_list.h"

namespace dy {

void mainmenu::start() {
    if (Services* s = rt().platform.services) s->setFullscreen(false);
    playSound("bgsound");
    check = true;
    if (GameObject* o = rt().world.findAny("quitShade")) QuitShade = o->handle();
    if (GameObject* o = rt().world.findAny("PrivacyPolicies")) PrivacyButton = o->handle();
    disableTap("play");
    disableTap("rate");
    after(0.5, "step");
}

void mainmenu::update() {
    lockOrientation();
    // Asked again every frame: while the walk runs this request equals it and is dropped.
    move("duck").to(5.73f, -2.013f).speed(0.7f).ease(Ease::linear).then("cd1");
    if (check && rt().backReleased() && GameManager::Instance(rt()).exit) {
        check = false;
        move("pop").to(0, 0).time(1.5f).delay(0).ease(Ease::easeOutElastic).then("");
        setMenuButtons(false);
        showQuitDialog(true);
    }
}

void mainmenu::step() { move("man").to(3.098f, -2.052f).time(2.5f).ease(Ease::linear).then("step1"); }

void mainmenu::step1() { move("text").to(-1.6152f, 0.5f).time(1).ease(Ease::easeOutBounce).then("step2"); }

void mainmenu::swellAndSpin(std::string_view button) {
    scale(button).to(1.1f, 1.1f).time(0.5f).ease(Ease::easeInOutElastic).pingPong().then("");
    rotate(button).z(-1080).time(4).delay(0.1f).ease(Ease::easeOutElastic).loop();
}

void mainmenu::step2() {
    move("play").to(0.073f, -2.213f).time(1).ease(Ease::easeOutBounce).then("step3");
    swellAndSpin("play");
}

void mainmenu::step3() {
    move("rate").to(-2.25f, -1.75f).time(1).ease(Ease::easeOutBounce).then("step4");
    swellAndSpin("rate");
}

void mainmenu::step4() {
    enableTap("play");
    enableTap("rate");
    after(1, "exit1");
}

void mainmenu::exit1() { GameManager::Instance(rt()).exit = true; }

void mainmenu::play() {
    GameManager::Instance(rt()).exit = false;
    goToScene(rt(), kScene1);
}

void mainmenu::rate() {
    // The gate lies over the menu: nothing under it may be pressed meanwhile.
    check = false;
    setMenuButtons(false);
    // The privacy button lives in screen space, which is drawn above the world and so above
    // the gate: it goes while the gate is up rather than showing through it.
    setActive(PrivacyButton, false);
    openStorePage(rt(), storeAddress, [this] {
        setActive(PrivacyButton, true);
        setMenuButtons(true);
        check = true;
    });
}

void mainmenu::setActive(ObjectHandle h, bool on) {
    if (GameObject* o = rt().world.get(h)) o->setActive(on);
}

void mainmenu::setMenuButtons(bool on) {
    for (const char* b : {"play", "rate", "PrivacyPolicies"}) {
        if (on) enableTap(b);
        else disableTap(b);
    }
}

void mainmenu::showPolicy(bool on) {
    setActive(Policy, on);
    setActive(CloseBtns, on);
    setActive(PrivacyOptionsBtn, on && VaskAdHandler::privacyOptionsRequired(rt()));
}

void mainmenu::PrivacyPolicy() {
    showPolicy(true);
    check = false;
    setMenuButtons(false);
}

void mainmenu::CloseBtn() {
    showPolicy(false);
    setMenuButtons(true);
    check = true;
}

void mainmenu::behindGate(std::function<void()> pass) {
    // The panel is drawn above the world, so it makes way for the gate and comes back
    // when the gate closes, whichever way.
    showPolicy(false);
    ParentalGate::open(
        rt(),
        [this, pass] {
            showPolicy(true);
            pass();
        },
        [this] { showPolicy(true); });
}

void mainmenu::PrivacyOptions() {
    behindGate([this] { VaskAdHandler::openPrivacyOptions(rt()); });
}

void mainmenu::FullPrivacyPolicy() {
    behindGate([this] {
        if (Services* s = rt().platform.services) s->openUrl(privacyPolicyAddress);
    });
}

void mainmenu::no() {
    check = true;
    move("pop").to(10.6f, 0).time(1.5f).delay(0).ease(Ease::easeOutElastic).then("");
    // The privacy button is back before the buttons wake: they are asked for by name.
    showQuitDialog(false);
    setMenuButtons(true);
}

void mainmenu::showQuitDialog(bool on) {
    setActive(QuitShade, on);
    setActive(PrivacyButton, !on);
}

void mainmenu::yes() {
    if (Services* s = rt().platform.services) s->quit();
}

void mainmenu::cd1() { find("duck").localPosition = {-5.73f, -2.013f, 0}; }

}  // namespace dy
