#pragma once
#include <string>

#include "runtime/controller.h"
#include "scenes/duck_house/house_visit.h"

namespace dy {

// Scene 3, the duck house: the window opens, three ducks walk in one by one, the window
// shuts and a night passes over the sky before the next button comes. The window and each
// duck's turn to be tapped are the house visit Scene 4 makes too; the rest is this scene's.
class scene3 : public Controller {
    DY_COMPONENT(scene3)
public:
    DY_STEPS(scene3, {"WindowBtnTrue", &scene3::WindowBtnTrue}, {"WindowBtn1", &scene3::WindowBtn1},
             {"WindowMove1", &scene3::WindowMove1}, {"DuckIn", &scene3::DuckIn}, {"DuckBtnTrue", &scene3::DuckBtnTrue},
             {"DuckButton1", &scene3::DuckButton<1>}, {"DuckButton2", &scene3::DuckButton<2>},
             {"DuckButton3", &scene3::DuckButton<3>}, {"DuckMove1", &scene3::DuckMove1},
             {"DuckMove2", &scene3::DuckMove2}, {"DuckMove3", &scene3::DuckMove3}, {"WindowBack", &scene3::WindowBack},
             {"Day", &scene3::Day}, {"Step20", &scene3::Step20}, {"next1", &scene3::next1},
             {"particles", &scene3::particles}, {"play", &scene3::play})

    // Each duck stops below the house, cheers and climbs to the window.
    static constexpr HouseVisit kHouse{
        -2.63f, -2.3132f, {{{"tasksound2", "Hit2"}, {"tasksound1", "Hit3"}, {"tasksound2", "Hit4"}}}, "DuckMove1"};

    int32_t counter = 0;

    void start() override;
    void update() override { lockOrientation(); }
    bool wantsUpdate() const override { return true; }

    void WindowBtnTrue() { showHouseWindow(*this); }
    void WindowBtn1() { houseWindowTapped(*this); }
    void WindowMove1() { openHouseWindow(*this); }
    void DuckIn() { nextDuckOut(*this, kHouse, counter); }
    void DuckBtnTrue() { showHouseDuck(*this, counter); }
    template <int N> void DuckButton() { houseDuckTapped(*this, kHouse, N); }
    void DuckMove1();
    void DuckMove2();
    void DuckMove3();
    void WindowBack();
    void Day();
    void Step20();
    void next1();
    void particles();
    void play();

    // The sky fades, one colour step per run; each run schedules the next.
    void speed(double seconds);
    void speed1(double seconds);

private:
    std::string duck() const { return "duck" + std::to_string(counter); }
    std::string leg(const char* prefix) const { return prefix + std::to_string(counter); }
};

}  // namespace dy
