#pragma once
#include <string>

#include "runtime/controller.h"
#include "scenes/duck_house/house_visit.h"

namespace dy {

// Scene 4, feeding: the child drags the seed packet onto three plates, then opens the
// duck house and sends each duck out to its plate; the ducks peck while the seeds go.
// Opening the house and each duck's turn to be tapped are the house visit of Scene 3.
class scene4 : public Controller {
    DY_COMPONENT(scene4)
public:
    DY_STEPS(scene4, {"PacketIn", &scene4::PacketIn}, {"addDrag1", &scene4::addDrag1}, {"Rotate1", &scene4::Rotate1},
             {"SeedMove", &scene4::SeedMove}, {"SeedShow", &scene4::SeedShow},
             {"RoatateBack", &scene4::RoatateBack}, {"PacketBack", &scene4::PacketBack},
             {"PacketOut", &scene4::PacketOut}, {"CameraMove1", &scene4::CameraMove1},
             {"WindowBtnTrue", &scene4::WindowBtnTrue}, {"WindowBtn1", &scene4::WindowBtn1},
             {"WindowMove1", &scene4::WindowMove1}, {"DuckIn", &scene4::DuckIn}, {"DuckBtnTrue", &scene4::DuckBtnTrue},
             {"DuckButton1", &scene4::DuckButton<1>}, {"DuckButton2", &scene4::DuckButton<2>},
             {"DuckButton3", &scene4::DuckButton<3>}, {"DuckMove3", &scene4::DuckMove3},
             {"WindowBack", &scene4::WindowBack}, {"CameraMove2", &scene4::CameraMove2}, {"Feed", &scene4::Feed},
             {"Step20", &scene4::Step20}, {"next1", &scene4::next1}, {"particles", &scene4::particles},
             {"play", &scene4::play})

    // Each duck comes out of the house, cheers and walks to its plate.
    static constexpr HouseVisit kHouse{
        -5.32f, -1.984f, {{{"tasksound", "Hit1"}, {"tasksound1", "Hit2"}, {"tasksound2", "Hit5"}}}, "DuckMove3"};

    int32_t counter = 0;
    // The walking ducks and the pecking ducks at the plates; one set replaces the other.
    ObjectHandle duk1, duk2, duk3;
    ObjectHandle dw1, dw2, dw3;

    void awake() override;
    void start() override;
    void update() override { lockOrientation(); }
    bool wantsUpdate() const override { return true; }

    void PacketIn();
    void addDrag1();
    void Rotate1();
    void SeedMove();
    void SeedShow();
    void RoatateBack();
    void PacketBack();
    void PacketOut();
    void CameraMove1();
    void WindowBtnTrue() { showHouseWindow(*this); }
    void WindowBtn1() { houseWindowTapped(*this); }
    void WindowMove1() { openHouseWindow(*this); }
    void DuckIn() { nextDuckOut(*this, kHouse, counter); }
    void DuckBtnTrue() { showHouseDuck(*this, counter); }
    template <int N> void DuckButton() { houseDuckTapped(*this, kHouse, N); }
    void DuckMove3();
    void WindowBack();
    void CameraMove2();
    void Feed();
    void Step20();
    void next1();
    void particles();
    void play();

private:
    void setActive(ObjectHandle h, bool on) const;
    void walkingParts(bool on) const;
    std::string numbered(const char* prefix) const { return prefix + std::to_string(counter); }
};

}  // namespace dy
