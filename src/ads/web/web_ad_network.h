#pragma once
#include <memory>

#include "ads/sdk/ad_sdks.h"
#include "web_ad_settings.h"
#include "web_consent.h"
#include "web_mobile_ads.h"
#include "web_second_network.h"

namespace dy {

class Runtime;

// The three SDKs over a web page's ad placement API and consent platform. It lives beside a
// runtime: detach() before the runtime goes, the network itself after it (the ad manager,
// which goes with the runtime, may still hold its ads).
class WebAdNetwork {
public:
    WebAdNetwork(Runtime& rt, AdPlacementPage& page, WebAdSettings settings)
        : core_(std::make_shared<WebAdsCore>(rt, page, std::move(settings))),
          mobileAds_(core_),
          consent_(core_) {
        sdks_ = AdSdks{&mobileAds_, &consent_, &second_};
    }
    AdSdks& sdks() { return sdks_; }
    WebAdsCore& core() { return *core_; }
    WebMobileAds& mobileAds() { return mobileAds_; }
    void detach() { core_->detach(); }

private:
    std::shared_ptr<WebAdsCore> core_;
    WebMobileAds mobileAds_;
    WebConsentSdk consent_;
    WebSecondNetwork second_;
    AdSdks sdks_;
};

}  // namespace dy
