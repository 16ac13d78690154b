#pragma once
#include <optional>

#include "ads/sdk/ad_sdks.h"
#include "runtime/runtime.h"

namespace dy {

class AdManagerApi;

// What the ad layer keeps for one run, in the run's context (Runtime::context): the SDKs
// the app installed, the ad manager that took the run, and what has been done once.
struct AdRunState {
    // Installed by the app before the boot screen loads (the simulated network on desktop
    // and in tests); the ad manager and the consent controller take them from here.
    AdSdks* sdks = nullptr;
    // The run's ad manager from its awake until it goes; until then (and after) every
    // request of the facade returns at once. A second one the boot screen brings when it
    // loads again sees this taken and removes itself.
    AdManagerApi* manager = nullptr;
    // The second network has been told the consent: once a run, at the first start.
    bool secondNetworkToldConsent = false;
    // The primary network's start. None: not attempted, or the last attempt failed (also
    // once the manager is gone); false: under way; true: started.
    std::optional<bool> mobileAdsStarted;

    static AdRunState& of(Runtime& rt) { return rt.context<AdRunState>(); }
};

}  // namespace dy
