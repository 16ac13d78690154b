#pragma once
#include <string>
#include <string_view>

#include "runtime/controller.h"

namespace dy {

// The mini game "Make the nest": the camera visits three nest boxes in turn; in each, three
// loose nests slide in one at a time and the child drags each onto its place in the box.
// The drag members call the box's step back when a nest snaps in.
class mini1 : public Controller {
    DY_COMPONENT(mini1)
public:
    DY_STEPS(mini1, {"CameraMove1", &mini1::CameraMove1}, {"Nest1", &mini1::Nest1}, {"addDrag1", &mini1::addDrag1},
             {"CameraMove2", &mini1::CameraMove2}, {"Nest2", &mini1::Nest2}, {"addDrag2", &mini1::addDrag2},
             {"CameraMove3", &mini1::CameraMove3}, {"Nest3", &mini1::Nest3}, {"addDrag3", &mini1::addDrag3},
             {"Step20", &mini1::Step20}, {"next1", &mini1::next1}, {"particles", &mini1::particles},
             {"play", &mini1::play})

    // The nest in play within the current box, 1 to 3; 0 between boxes.
    int32_t counter = 0;

    void start() override;
    void update() override { lockOrientation(); }
    bool wantsUpdate() const override { return true; }

    void CameraMove1();
    void Nest1();
    void addDrag1();
    void CameraMove2();
    void Nest2();
    void addDrag2();
    void CameraMove3();
    void Nest3();
    void addDrag3();
    void Step20();
    void next1();
    void particles();
    void play();

private:
    void panTo(float x, std::string nextStep);
    void aimGuide(std::string_view box, std::string_view prefix);
    void nextNest(std::string_view prefix, float x, float y, std::string afterBox, std::string addDragStep);
    std::string nest(std::string_view prefix) const { return std::string(prefix) + std::to_string(counter); }
};

}  // namespace dy
