#include "scene2.h"

#include "components/drag/drag_members.h"
#include "game/intro_screen.h"
#include "game/next_button.h"
#include "game/scene_list.h"

namespace dy {

void scene2::start() {
    for (int d = 0; d < 3; ++d) {
        for (int i = 0; i < 3; ++i) {
            ducks_[d].dirt[i] = std::string("d") + std::to_string(3 * d + i + 1);
            ducks_[d].foam[i] = std::string("dd") + std::to_string(3 * d + i + 1);
        }
        for (int i = 0; i < 6; ++i) ducks_[d].water[i] = std::string("w") + std::to_string(6 * d + i + 1);
    }
    // A layout that lacks a sprite would leave its stage unfinishable: say so once, here,
    // rather than on every frame's test.
    for (const DuckSprites& d : ducks_)
        for (const auto* names : {d.dirt.data(), d.foam.data()})
            for (int i = 0; i < 3; ++i)
                if (!rt().world.find(names[i])) rt().log.error("scene2: object \"" + names[i] + "\" not found");
    for (const DuckSprites& d : ducks_)
        for (const std::string& n : d.water)
            if (!rt().world.find(n)) rt().log.error("scene2: object \"" + n + "\" not found");

    laoding::counterforload(rt()) = 0;
    counter = 0;
    shower1 = true;
    after(1, "DrumIn");
}

bool scene2::all(const std::string* names, size_t n, Level level) const {
    for (size_t i = 0; i < n; ++i) {
        GameObject* o = rt().world.find(names[i]);
        Sprite* s = o ? o->get<Sprite>() : nullptr;
        if (!s) return false;
        float a = s->color.a;
        if (level == Level::allAtMost0 ? !(a <= 0) : !(a >= 1)) return false;
    }
    return true;
}

void scene2::stageDone(bool& flag, bool* next, GameObject& tool, std::string_view dragType, const char* hint,
                       const char* outStep) {
    flag = false;
    if (next) *next = true;
    tool.destroy(tool.getByType(dragType));
    hide("Arrow");
    // A finger lifted in this very frame has just shown the tool's hint arrow again; the
    // tool is leaving, so only the next tool's arrow may invite the child.
    hide(hint);
    after(1, outStep);
}

void scene2::update() {
    lockOrientation();
    using L = Level;
    bool* wash[3] = {&shower1, &shower12, &shower13};
    bool* soap[3] = {&soap1, &soap2, &soap3};
    bool* rinse[3] = {&shower2, &shower22, &shower23};
    bool* dry[3] = {&dryer1, &dryer2, &dryer3};
    for (int d = 0; d < 3; ++d)
        if (*wash[d] && all(ducks_[d].dirt, L::allAtMost0) && all(ducks_[d].water, L::allAtLeast1))
            stageDone(*wash[d], soap[d], find("shower"), s2_Drag1::kTypeName, "Arrow1", "ShowerOut1");
    for (int d = 0; d < 3; ++d)
        if (*soap[d] && all(ducks_[d].foam, L::allAtLeast1) && all(ducks_[d].water, L::allAtMost0))
            stageDone(*soap[d], rinse[d], find("soap"), s2_Drag2::kTypeName, "Arrow2", "SoapOut");
    for (int d = 0; d < 3; ++d)
        if (*rinse[d] && all(ducks_[d].foam, L::allAtMost0) && all(ducks_[d].water, L::allAtLeast1))
            stageDone(*rinse[d], dry[d], find("shower"), s2_Drag1::kTypeName, "Arrow1", "ShowerOut2");
    for (int d = 0; d < 3; ++d)
        if (*dry[d] && all(ducks_[d].water, L::allAtMost0))
            stageDone(*dry[d], d < 2 ? wash[d + 1] : nullptr, find("dryer"), s2_Drag3::kTypeName, "Arrow3", "DryerOut");
}

void scene2::DrumIn() {
    if (++counter > 3) {
        counter = 0;
        after(1, "Step20");
        return;
    }
    move(drum()).to(0, -4.9f).time(1.5f).ease(Ease::linear).then("ShowerIn1");
}

void scene2::ShowerIn1() { move("shower").to(2.836f, -1.116f).time(1).ease(Ease::linear).then("addDrag1"); }

void scene2::addDrag1() {
    show("Arrow1");
    add<s2_Drag1>("shower");
}

void scene2::ShowerOut1() {
    cue("supersound", "spiral1");
    stopSound("watersound");
    stopBurst("waterP");
    move("shower").to(12.836f, -1.116f).time(1).ease(Ease::linear).then("SoapIn");
}

void scene2::SoapIn() { move("soap").to(3.126f, -0.25f).time(1).ease(Ease::linear).then("addDarg2"); }

void scene2::addDarg2() {
    show("Arrow2");
    add<s2_Drag2>("soap");
}

void scene2::SoapOut() {
    cue("coolsound", "spiral2");
    move("soap").to(13.126f, -0.25f).time(1).ease(Ease::linear).then("ShoweraIn2");
}

void scene2::ShoweraIn2() { move("shower").to(2.836f, -1.116f).time(1).ease(Ease::linear).then("addDrag3"); }

void scene2::addDrag3() {
    show("Arrow1");
    add<s2_Drag1>("shower");
}

void scene2::ShowerOut2() {
    cue("goodworksound", "spiral4");
    stopSound("watersound");
    stopBurst("waterP");
    move("shower").to(12.836f, -1.116f).time(1).ease(Ease::linear).then("DryerIn");
}

void scene2::DryerIn() { move("dryer").to(-1.984f, -0.08f).time(1).ease(Ease::linear).then("addDrag4"); }

void scene2::addDrag4() {
    show("Arrow3");
    add<s2_Drag3>("dryer");
}

void scene2::DryerOut() {
    cue("funtasticsound", "spiral5");
    stopSound("machinesound");
    stopBurst("SteamP");
    move("dryer").to(-11.984f, -0.08f).time(1).ease(Ease::linear).then("DrumOut");
}

void scene2::DrumOut() { move(drum()).to(0, -18).time(1.5f).ease(Ease::linear).then("DrumIn"); }

void scene2::Step20() {
    log(" Next Button Comes in the Scene 2 ... CleanUp ");
    after(1, "next1");
}

void scene2::next1() {
    particles();
    bounceInNext(*this, 3.5f, -2.16f);
}

void scene2::particles() { cue("nicesound", "Line2"); }

void scene2::play() { goToScene(rt(), kScene3); }

}  // namespace dy
