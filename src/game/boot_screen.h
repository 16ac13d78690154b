#pragma once
#include "runtime/controller.h"

namespace dy {

// Scene 0. Waits for the ad manager's go-ahead, then asks for the app-open ad after 8 s
// and opens the main menu after 10 s. The first go-ahead counts; a later one (the ad
// manager answering after the boot screen gave itself one) changes nothing.
class Loading : public Controller {
    DY_COMPONENT(Loading)
public:
    DY_STEPS(Loading, {"StartOpenAd", &Loading::StartOpenAd}, {"ShowOpenAd", &Loading::ShowOpenAd},
             {"ChangeScene", &Loading::ChangeScene}, {"FallbackGoAhead", &Loading::FallbackGoAhead})

    // Without a go-ahead in this time (no consent to ads, the ad network failing to start
    // again and again, callbacks that are very slow) the boot screen gives itself one, so
    // it can never wait for ever. Game time: a consent form on screen holds it too.
    float fallbackSeconds = 6;
    // While the ad manager is still gathering consent or starting the network, the
    // fallback waits for it, up to this much game time after the boot screen started.
    float fallbackLimitSeconds = 20;

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }
    void StartOpenAd();
    void ShowOpenAd();
    void ChangeScene();
    void FallbackGoAhead();
    bool hasGoAhead() const { return goAhead_; }

private:
    bool goAhead_ = false;
    bool picturesAsked_ = false;
    double startedAt_ = 0;
    uint64_t startFrame_ = 0;
};

}  // namespace dy
