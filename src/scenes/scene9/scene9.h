#pragma once
#include <string>

#include "game/store_page.h"
#include "runtime/controller.h"

namespace dy {

// Scene 9, the last: six chicks peck at their seed until the child carries each into the
// open box; the child shuts the lid, a truck backs in, the box goes onto its bed and the
// truck drives off. Then replay, home and rate bounce in one after the other.
class scene9 : public Controller {
    DY_COMPONENT(scene9)
public:
    DY_STEPS(scene9, {"CameraMove1", &scene9::CameraMove1}, {"feed", &scene9::feed}, {"addDarg1", &scene9::addDarg1},
             {"CameraMove2", &scene9::CameraMove2}, {"ClosedTrue", &scene9::ClosedTrue},
             {"ClosedButton", &scene9::ClosedButton}, {"TruckIn", &scene9::TruckIn}, {"TruckStop", &scene9::TruckStop},
             {"addDrag2", &scene9::addDrag2}, {"BoxMoveIn", &scene9::BoxMoveIn}, {"TruckOut", &scene9::TruckOut},
             {"TruckStop2", &scene9::TruckStop2}, {"Step20", &scene9::Step20}, {"next11", &scene9::next11},
             {"particles", &scene9::particles}, {"move2", &scene9::move2}, {"move3", &scene9::move3},
             {"ssf", &scene9::ssf}, {"replay", &scene9::replay}, {"home", &scene9::home},
             {"rateUs", &scene9::rateUs})

    static constexpr int kChicks = 6;
    static constexpr float kChicksViewX = -3.77f, kBoxViewX = 2;
    static constexpr float kTruckStopX = 6.4f, kTruckGoneX = 15.45f, kTruckY = -1.1427f, kTruckSpeed = 5;
    static constexpr float kBedX = 5.46f, kBedY = -0.718f;

    std::string storeAddress{kStoreAddress};

    void start() override;
    void update() override { lockOrientation(); }
    bool wantsUpdate() const override { return true; }

    void CameraMove1();
    void feed();
    void addDarg1();
    void CameraMove2();
    void ClosedTrue();
    void ClosedButton();
    void TruckIn();
    void TruckStop();
    void addDrag2();
    void BoxMoveIn();
    void TruckOut();
    void TruckStop2();
    void Step20();
    void next11();
    void particles();
    void move2();
    void move3();
    void ssf();
    void replay();
    void home();
    void rateUs();

private:
    void driveTruck(float toX, float tyreTurn, const char* then);
    void parkTruck();
    void bounceIn(const char* button, float x, float y, float spin, const char* then);
    void enableEndButtons(bool on);
};

}  // namespace dy
