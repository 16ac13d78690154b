#pragma once
#include "consent_sdk.h"
#include "mobile_ads.h"
#include "second_network.h"

namespace dy {

// The three SDKs this process talks to. The app installs them before the boot screen
// loads (the simulated network on desktop and in tests); the ad manager and the facade
// take them from here.
struct AdSdks {
    MobileAds* mobileAds = nullptr;
    ConsentSdk* consent = nullptr;
    SecondNetwork* second = nullptr;
    bool complete() const { return mobileAds && consent && second; }

    static inline AdSdks* installed = nullptr;
};

}  // namespace dy
