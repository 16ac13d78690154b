#include "scene3.h"

#include "game/next_button.h"
#include "game/scene_list.h"

namespace dy {

namespace {
// Where each duck settles after its third leg: x from the window marker's x, y its own. The
// doorway of house.svg holds x -1.61..0.29 and its straw lies from y -0.80 down to -0.97; a
// duck's feet reach 0.25 below its position and its head 0.89 (0.96 when it glances) above,
// so at y -0.62 it stands in the straw and stays below the doorway's top, behind the shut
// window. Duck 1 goes deepest in so the ones after it never walk through it.
struct Seat {
    float dx, y;
};
constexpr Seat kSeats[3] = {{0.27f, -0.62f}, {-0.135f, -0.62f}, {-0.54f, -0.62f}};
constexpr float kSkyStep = 0.005f;
}  // namespace

void scene3::start() {
    closeHouse(*this);
    playSound("ducksound");
    after(1, "WindowBtnTrue");
}

void scene3::DuckMove1() {
    resumeTweens(leg("f"));
    resumeTweens(leg("ff"));
    move(duck()).to(-1.56f, -1.7275f).speed(kDuckWalk).ease(Ease::linear).then("DuckMove2");
}

void scene3::DuckMove2() { move(duck()).to(-0.74f, -0.27f).speed(kDuckWalk).ease(Ease::linear).then("DuckMove3"); }

void scene3::DuckMove3() {
    pauseTweens(leg("f"));
    pauseTweens(leg("ff"));
    if (counter < 1 || counter > 3) throw StepAbort{"no duck in play"};
    const Seat& seat = kSeats[counter - 1];
    float x = find("window2").localPosition.x + seat.dx;
    move(duck()).to(x, seat.y).speed(kDuckWalk).ease(Ease::linear).then("DuckIn");
}

void scene3::WindowBack() {
    move("window1").to(-0.6617f, -0.26f).time(1).ease(Ease::linear).then("");
    // The fade runs on its own timer and does not wait for the window: 1.5 s against the window's
    // 1 s move.
    speed(1.5);
}

// Only red is tested, and nothing is clamped: from white the night takes 201 steps and
// ends just below 0, and the day takes 201 steps back to exactly 1.
void scene3::speed(double seconds) {
    routine(seconds, [this] {
        Sprite& sky = need<Sprite>("sky");
        Color c = sky.color;
        if (c.r >= 0) {
            sky.color = {c.r - kSkyStep, c.g - kSkyStep, c.b - kSkyStep, 1};
            // Each run queues one successor, so a single chain stays alive; 201 steps at 0.045 s
            // take about nine seconds.
            speed(0.045);
        } else {
            after(1, "Day");
        }
    });
}

void scene3::Day() {
    cue("tasksound", "spiral4");
    speed1(1.5);
}

void scene3::speed1(double seconds) {
    routine(seconds, [this] {
        Sprite& sky = need<Sprite>("sky");
        Color c = sky.color;
        if (c.r < 1) {
            sky.color = {c.r + kSkyStep, c.g + kSkyStep, c.b + kSkyStep, 1};
            speed1(0.04);
        } else {
            after(1, "Step20");
        }
    });
}

void scene3::Step20() {
    cue("tasksound2", "spiral5");
    log(" Next Button Comes in the Scene 3 ... Duck House wala ");
    stopSound("ducksound");
    after(1, "next1");
}

void scene3::next1() {
    particles();
    bounceInNext(*this, 3.09f, -0.95f);
}

void scene3::particles() { cue("goodsound", "Line5"); }

void scene3::play() { goToScene(rt(), kScene4); }

}  // namespace dy
