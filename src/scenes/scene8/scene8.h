#pragma once
#include <array>
#include <string_view>

#include "runtime/controller.h"

namespace dy {

class TextMesh;

// Scene 8, the incubator: the basket brings five eggs, the child opens the lid and lays
// each egg on its place, the readouts count the days to hatching, and the child carries
// the five chicks back to the basket, which takes them away.
class scene8 : public Controller {
    DY_COMPONENT(scene8)
public:
    DY_STEPS(scene8, {"BasketIn", &scene8::BasketIn}, {"LidBtnTrue", &scene8::LidBtnTrue},
             {"LidButton", &scene8::LidButton}, {"LidDown", &scene8::LidDown}, {"addDrag1", &scene8::addDrag1},
             {"LidUp", &scene8::LidUp}, {"StartNumber", &scene8::StartNumber}, {"BrokenShow", &scene8::BrokenShow},
             {"ChicksShow", &scene8::ChicksShow}, {"LidDown2", &scene8::LidDown2}, {"addDrag2", &scene8::addDrag2},
             {"BasketOut", &scene8::BasketOut}, {"Step20", &scene8::Step20}, {"next1", &scene8::next1},
             {"particles", &scene8::particles}, {"play", &scene8::play})

    // The three readouts on the incubator's panels, given by the scene data.
    ObjectHandle days, tempp, hum;

    static constexpr std::array<std::string_view, 5> kEggs{"egg1", "egg2", "egg3", "egg4", "egg5"};
    static constexpr std::array<std::string_view, 5> kPlaces{"egg1a", "egg2a", "egg3a", "egg4a", "egg5a"};
    static constexpr std::array<std::string_view, 5> kShells{"eg1", "eg2", "eg3", "eg4", "eg5"};
    static constexpr std::array<std::string_view, 5> kShellTops{"ee1", "ee2", "ee3", "ee4", "ee5"};
    static constexpr std::array<std::string_view, 5> kChicks{"chick1", "chick2", "chick3", "chick4", "chick5"};
    static constexpr float kLidClosedX = 0.3866f, kLidOpenX = 5.35f, kLidY = -0.02f;
    static constexpr float kBasketX = -3.45f, kBasketY = -1.144f, kBasketGoneX = -13.45f;
    static constexpr int kLastDay = 21;

    void start() override;
    void update() override { lockOrientation(); }
    bool wantsUpdate() const override { return true; }

    void BasketIn();
    void LidBtnTrue();
    void LidButton();
    void LidDown();
    void addDrag1();
    void LidUp();
    void StartNumber();
    void BrokenShow();
    void ChicksShow();
    void LidDown2();
    void addDrag2();
    void BasketOut();
    void Step20();
    void next1();
    void particles();
    void play();

    // The incubation: each run waits, moves the day on and lets the warmth and the
    // moisture flicker, then schedules the next; after the last day the eggs hatch.
    void speed(double duration);

private:
    TextMesh& readout(ObjectHandle h, const char* field) const;
};

}  // namespace dy
