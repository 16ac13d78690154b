#include "mini1.h"

#include "components/drag/drag_members.h"
#include "game/next_button.h"
#include "game/scene_list.h"

namespace dy {

namespace {
// Where each loose nest ends its slide; the drag returns it here when let go short.
constexpr float kNestX12 = -2.73f, kNestY12 = -2.25f;
constexpr float kNestX3 = 3.57f, kNestY3 = -2.086f;
constexpr float kSlide = 0.75f;
// The drag puts the guide arrow 2 above its box's marker; the arrow's middle goes this far
// above the place it points at, so its tip, bob and all, stays clear of the nest and its top
// well below the banner along the top of the screen.
constexpr float kGuideRise = 2, kGuideOverPlace = 1.05f;
}  // namespace

void mini1::start() {
    counter = 0;
    after(1, "CameraMove1");
}

void mini1::panTo(float x, std::string nextStep) {
    move("Main Camera").to(x, 0).time(2).delay(0.7f).ease(Ease::linear).then(std::move(nextStep));
}

// Called once per nest: by the pan that reaches the box, then by each placement. The
// fourth call, made by the box's third placement, ends the box instead of bringing a nest.
void mini1::nextNest(std::string_view prefix, float x, float y, std::string afterBox, std::string addDragStep) {
    if (++counter > 3) {
        counter = 0;
        after(1, std::move(afterBox));
        return;
    }
    move(nest(prefix)).to(x, y).time(kSlide).ease(Ease::linear).then(std::move(addDragStep));
}

// The box's marker goes where the guide arrow must point from: over the place of the nest
// that has just slid in, not over the box as a whole.
void mini1::aimGuide(std::string_view box, std::string_view prefix) {
    Vec3 place = find(nest(prefix) + "a").position();
    find(box).localPosition = {place.x, place.y + kGuideOverPlace - kGuideRise, 0};
}

void mini1::CameraMove1() { panTo(-4.8f, "Nest1"); }
void mini1::Nest1() { nextNest("nest", kNestX12, kNestY12, "CameraMove2", "addDrag1"); }
void mini1::addDrag1() {
    show("Arrow1");
    aimGuide("box1", "nest");
    add<mini1_Drag1>(nest("nest"));
}

void mini1::CameraMove2() { panTo(0, "Nest2"); }
void mini1::Nest2() { nextNest("nest2", kNestX12, kNestY12, "CameraMove3", "addDrag2"); }
void mini1::addDrag2() {
    show("Arrow2");
    aimGuide("box2", "nest2");
    add<mini1_Drag2>(nest("nest2"));
}

void mini1::CameraMove3() { panTo(4.8f, "Nest3"); }
void mini1::Nest3() { nextNest("nest3", kNestX3, kNestY3, "Step20", "addDrag3"); }
void mini1::addDrag3() {
    show("Arrow3");
    aimGuide("box3", "nest3");
    add<mini1_Drag3>(nest("nest3"));
}

void mini1::Step20() {
    log(" Next Button Comes in the Mini Game 1 ... Make the Nest ");
    after(1, "next1");
}

void mini1::next1() {
    particles();
    bounceInNext(*this, 7.388f, -0.158f);
}

void mini1::particles() { cue("nicesound", "Line1"); }

void mini1::play() { goToScene(rt(), kScene5); }

}  // namespace dy
