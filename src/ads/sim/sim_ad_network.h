#pragma once
#include <cstdint>
#include <memory>

#include "ads/sdk/ad_sdks.h"
#include "sim_config.h"
#include "sim_consent.h"
#include "sim_core.h"
#include "sim_mobile_ads.h"
#include "sim_second_network.h"

namespace dy {

class Runtime;

// The built-in stand-in for the three ad SDKs, used on desktop and in tests. It lives
// alongside a runtime and must go before it does.
class SimAdNetwork {
public:
    SimAdNetwork(Runtime& rt, SimConfig cfg, uint32_t seed);
    ~SimAdNetwork();
    SimAdNetwork(const SimAdNetwork&) = delete;
    SimAdNetwork& operator=(const SimAdNetwork&) = delete;

    AdSdks& sdks() { return sdks_; }
    SimCore& core() { return *core_; }
    SimMobileAds& mobileAds() { return *mobileAds_; }
    SimConsentSdk& consent() { return *consent_; }
    SimSecondNetwork& second() { return *second_; }

private:
    std::shared_ptr<SimCore> core_;
    std::unique_ptr<SimMobileAds> mobileAds_;
    std::unique_ptr<SimConsentSdk> consent_;
    std::unique_ptr<SimSecondNetwork> second_;
    AdSdks sdks_;
};

}  // namespace dy
