#pragma once
#include "runtime/controller.h"

namespace dy {

// Scene 1, the trap: three ducks are caught across three camera positions, by a net, by
// a chain that hauls the duck up, and by a basket that tips over when the stick is tapped.
class scene1 : public Controller {
    DY_COMPONENT(scene1)
public:
    DY_STEPS(scene1, {"CameraMove1", &scene1::CameraMove1}, {"Duck_1_Move", &scene1::Duck_1_Move},
             {"Button_1_True", &scene1::Button_1_True}, {"Button1", &scene1::Button1},
             {"Jaal_1_Move", &scene1::Jaal_1_Move}, {"CameraMove2", &scene1::CameraMove2},
             {"Duck_2_Move", &scene1::Duck_2_Move}, {"Button_2_True", &scene1::Button_2_True},
             {"Button2", &scene1::Button2}, {"Button_3_True", &scene1::Button_3_True}, {"Button3", &scene1::Button3},
             {"ChainDown", &scene1::ChainDown}, {"ChainUp", &scene1::ChainUp}, {"CameraMove3", &scene1::CameraMove3},
             {"Duck_3_Move", &scene1::Duck_3_Move}, {"Button_4_True", &scene1::Button_4_True},
             {"Button4", &scene1::Button4}, {"Rotate", &scene1::Rotate}, {"Step20", &scene1::Step20},
             {"next1", &scene1::next1}, {"particles", &scene1::particles}, {"play", &scene1::play})

    void start() override;
    void update() override { lockOrientation(); }
    bool wantsUpdate() const override { return true; }

    void CameraMove1();
    void Duck_1_Move();
    void Button_1_True();
    void Button1();
    void Jaal_1_Move();
    void CameraMove2();
    void Duck_2_Move();
    void Button_2_True();
    void Button2();
    void Button_3_True();
    void Button3();
    void ChainDown();
    void ChainUp();
    void CameraMove3();
    void Duck_3_Move();
    void Button_4_True();
    void Button4();
    void Rotate();
    void Step20();
    void next1();
    void particles();
    void play();

private:
    void duckArrived(int duck, std::string_view arrow, std::string_view target, std::string_view leg1,
                     std::string_view leg2);
};

}  // namespace dy
