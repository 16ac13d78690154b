#include "sim_ad_network.h"

namespace dy {

SimAdNetwork::SimAdNetwork(Runtime& rt, SimConfig cfg, uint32_t seed)
    : core_(std::make_shared<SimCore>(rt, cfg, seed)),
      mobileAds_(std::make_unique<SimMobileAds>(core_)),
      consent_(std::make_unique<SimConsentSdk>(core_)),
      second_(std::make_unique<SimSecondNetwork>(core_)),
      sdks_{mobileAds_.get(), consent_.get(), second_.get()} {}

SimAdNetwork::~SimAdNetwork() {
    // The workers end first: none of their jobs may outlive the SDKs they belong to.
    core_->detach();
}

}  // namespace dy
