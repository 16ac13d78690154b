#include "boot_screen.h"

#include "ads/vask_ad_handler.h"
#include "parental_gate.h"
#include "scene_list.h"

namespace dy {

void Loading::awake() {
    if (parentalGate) ParentalGate::enabled(rt()) = *parentalGate;
}

void Loading::start() {
    startFrame_ = rt().frameIndex();
    after(fallbackSeconds, "FallbackGoAhead");
}

void Loading::update() {
    lockOrientation();
    // The seconds of the boot screen are there to get the menu ready; the loading screen,
    // which every change of scene passes through, is held for good. Both wait for the boot
    // screen's first frame to be up: building their scenes aside to learn their pictures
    // is not to hold it back, nor are their pictures to go ahead of its own.
    if (picturesAsked_ || rt().frameIndex() == startFrame_) return;
    picturesAsked_ = true;
    rt().holdScenePictures(kLoadingScreen);
    rt().prepareScene(kMainMenu);
}

void Loading::StartOpenAd() {
    if (goAhead_) return;
    goAhead_ = true;
    VaskAdHandler::bootScreenMovedOn(rt());
    after(10, "ChangeScene");
    after(8, "ShowOpenAd");
}

void Loading::FallbackGoAhead() {
    if (goAhead_) return;
    // A slow or failing network start goes on behind the menu; a consent form on screen
    // holds game time, so a parent answering it is never hurried by this.
    log("boot: no go-ahead from the ad manager, going ahead without it");
    StartOpenAd();
}

void Loading::ShowOpenAd() { VaskAdHandler::ShowOpenAd(rt()); }

void Loading::ChangeScene() { rt().loadScene("mainmenu"); }

}  // namespace dy
