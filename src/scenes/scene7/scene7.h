#pragma once
#include <array>

#include "runtime/controller.h"

namespace dy {

// Scene 7, damage separation: fifteen eggs ride the running belt on three carriers; the
// child picks the seven cracked ones off and drops them into the bucket. The seventh stops
// the belt and brings in the next button.
class scene7 : public Controller {
    DY_COMPONENT(scene7)
public:
    DY_STEPS(scene7, {"TextShow", &scene7::TextShow}, {"TextDisp", &scene7::TextDisp},
             {"AddDrag", &scene7::AddDrag}, {"move1", &scene7::Move<0>}, {"move2", &scene7::Move<1>},
             {"move3", &scene7::Move<2>}, {"bar", &scene7::Wrap<0>}, {"bar2", &scene7::Wrap<1>},
             {"bar3", &scene7::Wrap<2>}, {"Step20", &scene7::Step20}, {"Dest", &scene7::Dest},
             {"next1", &scene7::next1}, {"particles", &scene7::particles}, {"play", &scene7::play})

    // The three carriers, each with the step that sets it gliding and the one that brings
    // it back to the start of the belt.
    struct Carrier {
        const char* name;
        const char* glide;
        const char* wrap;
    };
    static constexpr std::array<Carrier, 3> kCarriers{{{"bar", "move1", "bar"},
                                                       {"bar2", "move2", "bar2"},
                                                       {"bar3", "move3", "bar3"}}};
    static constexpr int kEggs = 15;
    static constexpr int kDamagedEggs = 7;

    void start() override;
    void update() override { lockOrientation(); }
    bool wantsUpdate() const override { return true; }

    void TextShow();
    void TextDisp();
    void AddDrag();
    template <int C> void Move() { glide(C); }
    template <int C> void Wrap() { wrap(C); }
    void Step20();
    void Dest();
    void next1();
    void particles();
    void play();

private:
    void glide(int c);
    void wrap(int c);
};

}  // namespace dy
