#pragma once
#include "runtime/controller.h"
#include "store_page.h"

namespace dy {

// Scene 12: the entrance (man, title, buttons), the duck that walks for as long as the
// menu is open, play, rate, the privacy panel and the quit dialog on the Back key.
class mainmenu : public Controller {
    DY_COMPONENT(mainmenu)
public:
    DY_STEPS(mainmenu, {"step", &mainmenu::step}, {"step1", &mainmenu::step1}, {"step2", &mainmenu::step2},
             {"step3", &mainmenu::step3}, {"step4", &mainmenu::step4}, {"exit1", &mainmenu::exit1},
             {"play", &mainmenu::play}, {"rate", &mainmenu::rate}, {"PrivacyPolicy", &mainmenu::PrivacyPolicy},
             {"CloseBtn", &mainmenu::CloseBtn}, {"no", &mainmenu::no}, {"yes", &mainmenu::yes},
             {"cd1", &mainmenu::cd1}, {"PrivacyOptions", &mainmenu::PrivacyOptions},
             {"FullPrivacyPolicy", &mainmenu::FullPrivacyPolicy})

    ObjectHandle Policy;
    ObjectHandle CloseBtns;
    // In the privacy panel: opens the consent SDK's privacy options behind the parental
    // gate; shown only where the consent SDK says they must be reachable.
    ObjectHandle PrivacyOptionsBtn;
    bool check = false;
    // The dark layer over the menu while the quit dialog is up: it says "the game waits" and
    // takes the taps that would otherwise reach the menu behind the dialog.
    ObjectHandle QuitShade;
    // The privacy button lives in screen space, above the world and so above the shade.
    ObjectHandle PrivacyButton;
    std::string storeAddress{kStoreAddress};
    // The full privacy policy, opened from the privacy panel behind the parental gate. A
    // relative address is the page beside the game's own (the web build ships privacy.html).
    std::string privacyPolicyAddress = "privacy.html";

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

    void step();
    void step1();
    void step2();
    void step3();
    void step4();
    void exit1();
    void play();
    void rate();
    void PrivacyPolicy();
    void CloseBtn();
    void no();
    void yes();
    void cd1();
    void PrivacyOptions();
    void FullPrivacyPolicy();

private:
    void swellAndSpin(std::string_view button);
    void setMenuButtons(bool on);
    void setActive(ObjectHandle h, bool on);
    void showPolicy(bool on);
    void showQuitDialog(bool on);
    void behindGate(std::function<void()> pass);
};

}  // namespace dy
