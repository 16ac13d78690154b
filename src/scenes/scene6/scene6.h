#pragma once
#include <array>

#include "runtime/controller.h"
#include "scenes/nest_boxes/box_visit.h"

namespace dy {

// Scene 6, the eggs: at each of three nest boxes the child taps the window open and taps
// the duck, which walks out and away; then the camera goes back along the boxes with a
// basket at the bottom of the view, and the child drags the two eggs of each box into it.
// The ducks' part runs the same steps at every box; what differs is one row of `kBoxes`.
class scene6 : public Controller {
    DY_COMPONENT(scene6)
public:
    DY_STEPS(scene6,
             {"CameraMove1", &scene6::CameraMove<0>}, {"CameraMove2", &scene6::CameraMove<1>},
             {"CameraMove3", &scene6::CameraMove<2>},
             {"WindowBtnTrue1", &scene6::WindowBtnTrue<0>}, {"WindowBtnTrue2", &scene6::WindowBtnTrue<1>},
             {"WindowBtnTrue3", &scene6::WindowBtnTrue<2>},
             {"WindowBtn1", &scene6::WindowBtn<0>}, {"WindowBtn2", &scene6::WindowBtn<1>},
             {"WindowBtn3", &scene6::WindowBtn<2>},
             {"WindowMove1", &scene6::WindowMove<0>}, {"WindowMove2", &scene6::WindowMove<1>},
             {"WindowMove3", &scene6::WindowMove<2>},
             {"DuckBtnTrue1", &scene6::DuckBtnTrue<0>}, {"DuckBtnTrue2", &scene6::DuckBtnTrue<1>},
             {"DuckBtnTrue3", &scene6::DuckBtnTrue<2>},
             {"DuckButton1", &scene6::DuckButton<0>}, {"DuckButton2", &scene6::DuckButton<1>},
             {"DuckButton3", &scene6::DuckButton<2>},
             {"DuckMove1", &scene6::DuckMove<0>}, {"DuckMove2", &scene6::DuckMove<1>},
             {"DuckMove3", &scene6::DuckMove<2>},
             {"DuckMove11", &scene6::DuckMoveAway<0>}, {"DuckMove22", &scene6::DuckMoveAway<1>},
             {"DuckMove33", &scene6::DuckMoveAway<2>},
             {"CameraMove4", &scene6::CameraMove4}, {"BasketMove", &scene6::BasketMove},
             {"addDrag1", &scene6::addDrag1}, {"CameraMove5", &scene6::CameraMove5}, {"addDrag2", &scene6::addDrag2},
             {"CameraMove6", &scene6::CameraMove6}, {"addDrag3", &scene6::addDrag3},
             {"Step20", &scene6::Step20}, {"next1", &scene6::next1}, {"particles", &scene6::particles},
             {"play", &scene6::play})

    // What makes one box differ from the others in the ducks' part.
    struct Box {
        BoxVisit visit;
        float firstLegOffset;   // from the box's x: down beside the box
        float secondLegOffset;  // from the box's x: away off the right of the view
        const char* afterWalk;
    };
    static constexpr std::array<Box, 3> kBoxes{{
        {{-4.8f, "Arrow1", "window11", "window12", "tasksound2", "Hit1", "Arrow11", "duck1", "f1", "ff1", "tasksound",
          "Hit4", "box1"},
         1.4f, 18.0f, "CameraMove2"},
        {{0.0f, "Arrow2", "window21", "window22", "tasksound1", "Hit4", "Arrow22", "duck2", "f2", "ff2", "tasksound2",
          "Hit5", "box2"},
         1.4f, 12.0f, "CameraMove3"},
        {{4.8f, "Arrow3", "window31", "window32", "tasksound", "Hit2", "Arrow33", "duck3", "f3", "ff3", "tasksound1",
          "Hit3", "box3"},
         1.15f, 12.0f, "CameraMove4"},
    }};
    // Both legs of the walk end this far below the box's y.
    static constexpr float kWalkDrop = 1.65f;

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
    template <int B> void DuckMoveAway() { duckMoveAway(B); }
    void CameraMove4();
    void BasketMove();
    void addDrag1();
    void CameraMove5();
    void addDrag2();
    void CameraMove6();
    void addDrag3();
    void Step20();
    void next1();
    void particles();
    void play();

private:
    void cameraMove(int b);
    void duckMove(int b);
    void duckMoveAway(int b);
    void panTo(float x, const char* then);
    void armEggs(const char* pairArrow, int first);
};

}  // namespace dy
