#pragma once
#include <array>

#include "runtime/controller.h"
#include "scenes/nest_boxes/box_visit.h"

namespace dy {

// Scene 5, the nest boxes: at each of three boxes the camera pans in, the child taps the
// window open, taps the duck, the duck walks into its nest and the window slides shut.
// The three boxes run the same steps; what differs between them is one row of `kBoxes`.
class scene5 : public Controller {
    DY_COMPONENT(scene5)
public:
    DY_STEPS(scene5,
             {"CameraMove1", &scene5::CameraMove<0>}, {"CameraMove2", &scene5::CameraMove<1>},
             {"CameraMove3", &scene5::CameraMove<2>},
             {"WindowBtnTrue1", &scene5::WindowBtnTrue<0>}, {"WindowBtnTrue2", &scene5::WindowBtnTrue<1>},
             {"WindowBtnTrue3", &scene5::WindowBtnTrue<2>},
             {"WindowBtn1", &scene5::WindowBtn<0>}, {"WindowBtn2", &scene5::WindowBtn<1>},
             {"WindowBtn3", &scene5::WindowBtn<2>},
             {"WindowMove1", &scene5::WindowMove<0>}, {"WindowMove2", &scene5::WindowMove<1>},
             {"WindowMove3", &scene5::WindowMove<2>},
             {"DuckBtnTrue1", &scene5::DuckBtnTrue<0>}, {"DuckBtnTrue2", &scene5::DuckBtnTrue<1>},
             {"DuckBtnTrue3", &scene5::DuckBtnTrue<2>},
             {"DuckButton1", &scene5::DuckButton<0>}, {"DuckButton2", &scene5::DuckButton<1>},
             {"DuckButton3", &scene5::DuckButton<2>},
             {"DuckMove1", &scene5::DuckMove<0>}, {"DuckMove2", &scene5::DuckMove<1>},
             {"DuckMove3", &scene5::DuckMove<2>},
             {"DuckMove11", &scene5::DuckMoveIn<0>}, {"DuckMove22", &scene5::DuckMoveIn<1>},
             {"DuckMove33", &scene5::DuckMoveIn<2>},
             {"WindowBack1", &scene5::WindowBack<0>}, {"WindowBack2", &scene5::WindowBack<1>},
             {"WindowBack3", &scene5::WindowBack<2>},
             {"Step20", &scene5::Step20}, {"next1", &scene5::next1}, {"particles", &scene5::particles},
             {"play", &scene5::play})

    // What makes one box differ from the others; everything else in its steps is shared.
    struct Box {
        BoxVisit visit;
        float secondLegOffset;  // from the box's x
        const char* closeSound;
        const char* closeBurst;
        float closedX, closedY;  // where the window shuts, whatever the layout
        const char* afterClosing;
    };
    static constexpr std::array<Box, 3> kBoxes{{
        {{-4.8f, "Arrow1", "window11", "window12", "tasksound", "Hit1", "Arrow11", "duck1", "f1", "ff1", "tasksound1",
          "Hit2", "box1"},
         -0.3f, "niceworksound", "spiral1", -5.5362f, -0.51f, "CameraMove2"},
        {{0.0f, "Arrow2", "window21", "window22", "tasksound1", "Hit2", "Arrow22", "duck2", "f2", "ff2", "tasksound2",
          "Hit3", "box2"},
         -0.31f, "funtasticsound", "spiral2", -1.1f, -0.5022f, "CameraMove3"},
        {{4.8f, "Arrow3", "window31", "window32", "tasksound2", "Hit5", "Arrow33", "duck3", "f3", "ff3", "tasksound",
          "Hit3", "box3"},
         -0.31f, "awesomesound", "spiral4", 3.321f, -0.4841f, "Step20"},
    }};

    void start() override;
    void update() override { lockOrientation(); }
    bool wantsUpdate() const override { return true; }

    template <int B> void CameraMove() { cameraMove(B); }
    template <int B> void WindowBtnTrue() { showWindow(*this, kBoxes[B].visit); }
    template <int B> void WindowBtn() { windowTapped(*this, kBoxes[B].visit, B); }
    template <int B> void WindowMove() { openWindow(*this, kBoxes[B].visit, B); }
    template <int B> void DuckBtnTrue() { showDuck(*this, kBoxes[B].visit, B); }
    template <int B> void DuckButton() { duckTapped(*this, kBoxes[B].visit, B); }
    template <int B> void DuckMove() { duckMove(B); }
    template <int B> void DuckMoveIn() { duckMoveIn(B); }
    template <int B> void WindowBack() { windowBack(B); }
    void Step20();
    void next1();
    void particles();
    void play();

private:
    void cameraMove(int b);
    void duckMove(int b);
    void duckMoveIn(int b);
    void windowBack(int b);
};

}  // namespace dy
