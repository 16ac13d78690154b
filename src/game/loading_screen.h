#pragma once
#include "runtime/controller.h"

namespace dy {

// Scene 1: every change of scene after the main menu passes here. The bar fills to 0.99
// in 4 s (the big banner shows meanwhile), then to 1 in 0.075 s, then the scene whose
// number is in GameManager.sceneNumber loads.
class LoadingScene : public Controller {
    DY_COMPONENT(LoadingScene)
public:
    DY_STEPS(LoadingScene, {"BarFilled", &LoadingScene::BarFilled}, {"ComplateLoading", &LoadingScene::ComplateLoading},
             {"LoadNextScene", &LoadingScene::LoadNextScene})

    ObjectHandle fillBar;
    ObjectHandle loading;
    ObjectHandle loadingAd;
    Vec3 location{};

    void start() override;
    void update() override { lockOrientation(); }
    bool wantsUpdate() const override { return true; }
    void BarFilled();
    void ComplateLoading();
    void LoadNextScene();

private:
    void setActive(ObjectHandle h, bool on);
};

}  // namespace dy
