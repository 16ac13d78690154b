#pragma once
#include "consent_sdk.h"
#include "mobile_ads.h"
#include "second_network.h"

namespace dy {

// The three SDKs a run talks to. The app installs them in the run's AdRunState before the
// boot screen loads.
struct AdSdks {
    MobileAds* mobileAds = nullptr;
    ConsentSdk* consent = nullptr;
    SecondNetwork* second = nullptr;
    bool complete() const { return mobileAds && consent && second; }
};

}  // namespace dy
