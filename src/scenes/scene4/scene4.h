#pragma once
#include <string>
#include <string_view>

#include "runtime/controller.h"

namespace dy {

// Scene 4, feeding: the child drags the seed packet onto three plates, then opens the
// duck house and sends each duck out to its plate; the ducks peck while the seeds go.
class scene4 : public Controller {
    DY_COMPONENT(scene4)
public:
    DY_STEPS(scene4, {"PacketIn", &scene4::PacketIn}, {"addDrag1", &scene4::addDrag1}, {"Rotate1", &scene4::Rotate1},
             {"SeedMove", &scene4::SeedMove}, {"SeedShow", &scene4::SeedShow},
             {"RoatateBack", &scene4::RoatateBack}, {"PacketBack", &scene4::PacketBack},
             {"PacketOut", &scene4::PacketOut}, {"CameraMove1", &scene4::CameraMove1},
             {"WindowBtnTrue", &scene4::WindowBtnTrue}, {"WindowBtn1", &scene4::WindowBtn1},
             {"WindowMove1", &scene4::WindowMove1}, {"DuckIn", &scene4::DuckIn}, {"DuckBtnTrue", &scene4::DuckBtnTrue},
             {"DuckButton1", &scene4::DuckButton1}, {"DuckButton2", &scene4::DuckButton2},
             {"DuckButton3", &scene4::DuckButton3}, {"DuckMove3", &scene4::DuckMove3},
             {"WindowBack", &scene4::WindowBack}, {"CameraMove2", &scene4::CameraMove2}, {"Feed", &scene4::Feed},
             {"Step20", &scene4::Step20}, {"next1", &scene4::next1}, {"particles", &scene4::particles},
             {"play", &scene4::play})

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
    void WindowBtnTrue();
    void WindowBtn1();
    void WindowMove1();
    void DuckIn();
    void DuckBtnTrue();
    void DuckButton1();
    void DuckButton2();
    void DuckButton3();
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
    void duckTapped(int n, std::string_view sound, std::string_view burstName);
    void walkingParts(bool on) const;
    std::string numbered(const char* prefix) const { return prefix + std::to_string(counter); }
};

}  // namespace dy
