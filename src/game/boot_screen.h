#pragma once
#include <optional>

#include "runtime/controller.h"

namespace dy {

// Scene 0. Waits for the ad manager's go-ahead, then asks for the app-open ad after 8 s
// and opens the main menu after 10 s. The first go-ahead counts; a later one (the ad
// manager answering after the boot screen gave itself one) changes nothing. Once it has
// one, the ad manager no longer puts the consent form over the game.
class Loading : public Controller {
    DY_COMPONENT(Loading)
public:
    DY_STEPS(Loading, {"StartOpenAd", &Loading::StartOpenAd}, {"ShowOpenAd", &Loading::ShowOpenAd},
             {"ChangeScene", &Loading::ChangeScene}, {"FallbackGoAhead", &Loading::FallbackGoAhead})

    // Without a go-ahead in this time (no consent to ads, the ad network slow or failing
    // to start) the boot screen gives itself one, so the menu is never more than this and
    // 10 s away: within 16 s of the start, a frame or two to spare. Game time: a consent
    // form on screen holds it too.
    float fallbackSeconds = 5.5f;
    // The grown-ups' check on or off for the run (ParentalGate::enabled), when the data says.
    std::optional<bool> parentalGate;

    void awake() override;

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
    uint64_t startFrame_ = 0;
};

}  // namespace dy
