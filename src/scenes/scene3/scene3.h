#pragma once
#include <string>

#include "runtime/controller.h"

namespace dy {

// Scene 3, the duck house: the window opens, three ducks walk in one by one, the window
// shuts and a night passes over the sky before the next button comes.
class scene3 : public Controller {
    DY_COMPONENT(scene3)
public:
    DY_STEPS(scene3, {"WindowBtnTrue", &scene3::WindowBtnTrue}, {"WindowBtn1", &scene3::WindowBtn1},
             {"WindowMove1", &scene3::WindowMove1}, {"DuckIn", &scene3::DuckIn}, {"DuckBtnTrue", &scene3::DuckBtnTrue},
             {"DuckButton1", &scene3::DuckButton1}, {"DuckButton2", &scene3::DuckButton2},
             {"DuckButton3", &scene3::DuckButton3}, {"DuckMove1", &scene3::DuckMove1},
             {"DuckMove2", &scene3::DuckMove2}, {"DuckMove3", &scene3::DuckMove3}, {"WindowBack", &scene3::WindowBack},
             {"Day", &scene3::Day}, {"Step20", &scene3::Step20}, {"next1", &scene3::next1},
             {"particles", &scene3::particles}, {"play", &scene3::play})

    int32_t counter = 0;

    void start() override;
    void update() override { lockOrientation(); }
    bool wantsUpdate() const override { return true; }

    void WindowBtnTrue();
    void WindowBtn1();
    void WindowMove1();
    void DuckIn();
    void DuckBtnTrue();
    void DuckButton1();
    void DuckButton2();
    void DuckButton3();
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
    void duckTapped(int n, std::string_view sound, std::string_view burstName);
    std::string duck() const { return "duck" + std::to_string(counter); }
    std::string leg(const char* prefix) const { return prefix + std::to_string(counter); }
};

}  // namespace dy
