#include "boot_screen.h"

#include "ads/vask_ad_handler.h"

namespace dy {

void Loading::start() { after(fallbackSeconds, "FallbackGoAhead"); }

void Loading::StartOpenAd() {
    if (goAhead_) return;
    goAhead_ = true;
    after(10, "ChangeScene");
    after(8, "ShowOpenAd");
}

void Loading::FallbackGoAhead() {
    if (goAhead_) return;
    log("boot: no go-ahead from the ad manager, going ahead without it");
    StartOpenAd();
}

void Loading::ShowOpenAd() { VaskAdHandler::ShowOpenAd(); }

void Loading::ChangeScene() { rt().loadScene("mainmenu"); }

}  // namespace dy
