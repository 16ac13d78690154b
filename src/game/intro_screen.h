#pragma once
#include "runtime/controller.h"

namespace dy {

// The intro: a mother duck slides across, then the story starts (Scene 1 on the first
// run since launch, Scene 2 on later runs unless Scene 2 has started in between).
class laoding : public Controller {
    DY_COMPONENT(laoding)
public:
    DY_STEPS(laoding, {"MaskMove", &laoding::MaskMove}, {"Particles", &laoding::Particles}, {"Next1", &laoding::Next1})
    // How often the intro has run in this run; Scene 2 sets it back.
    static int& counterforload(Runtime& rt);

    void start() override { after(0.3, "MaskMove"); }
    void update() override { lockOrientation(); }
    bool wantsUpdate() const override { return true; }
    void MaskMove();
    void Particles();
    void Next1();
};

}  // namespace dy
