#include "loading_screen.h"

#include "ads/vask_ad_handler.h"
#include "game_manager.h"

namespace dy {

void LoadingScene::setActive(ObjectHandle h, bool on) {
    if (GameObject* o = rt().world.get(h)) o->setActive(on);
}

void LoadingScene::start() {
    // The panel with room for the big banner only when there is a banner to fill it: an
    // empty ad box looks broken, so without one (no fill, not loaded yet, no consent,
    // offline) the screen keeps its own panel.
    Services* s = rt().platform.services;
    if (s && s->internetReachable() && VaskAdHandler::mrecReady(rt())) {
        setActive(loadingAd, true);
        setActive(loading, false);
    }
    fill(fillBar, 0.f, 0.99f, 4.f, Ease::linear, "BarFilled");
    rt().prepareScene(GameManager::Instance(rt()).sceneNumber);
    VaskAdHandler::showMREC(rt());
}

void LoadingScene::BarFilled() {
    setActive(loadingAd, false);
    setActive(loading, false);
    VaskAdHandler::hideMREC(rt());
    VaskAdHandler::showSuccessInterstitial(rt());
    rt().runStep(gameObject().handle(), "ComplateLoading", StepCause::call);
}

void LoadingScene::ComplateLoading() {
    GameObject* bar = rt().world.get(fillBar);
    auto* img = bar ? bar->get<UIImage>() : nullptr;
    float from = img ? img->fillAmount : 0.99f;
    fill(fillBar, from, 1.f, 0.075f, Ease::linear, "LoadNextScene");
}

void LoadingScene::LoadNextScene() { rt().loadScene(GameManager::Instance(rt()).sceneNumber); }

}  // namespace dy
