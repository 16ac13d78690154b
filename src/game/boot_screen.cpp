#include "boot_screen.h"

#include "ads/vask_ad_handler.h"
#include "scene_list.h"

namespace dy {

void Loading::start() {
    startedAt_ = rt().time();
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
    after(10, "ChangeScene");
    after(8, "ShowOpenAd");
}

void Loading::FallbackGoAhead() {
    if (goAhead_) return;
    // A parent answering the consent form, or the network's start with its one retry,
    // is waited for, but never past the limit: an SDK that never answers cannot hold
    // the game.
    if (VaskAdHandler::startUpUnderWay() && rt().time() - startedAt_ < fallbackLimitSeconds) {
        after(0.25, "FallbackGoAhead");
        return;
    }
    log("boot: no go-ahead from the ad manager, going ahead without it");
    StartOpenAd();
}

void Loading::ShowOpenAd() { VaskAdHandler::ShowOpenAd(); }

void Loading::ChangeScene() { rt().loadScene("mainmenu"); }

}  // namespace dy
