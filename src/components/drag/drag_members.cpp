#include "drag_members.h"

#include <array>

#include "drag_counters.h"

namespace dy {

namespace {

std::string numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

// Picks the reward cue of a placed piece by its name.
struct Reward {
    std::string_view name, sound, burst;
};
template <size_t N> void playReward(DragComponent& d, std::string_view placed, const std::array<Reward, N>& table) {
    for (const Reward& r : table)
        if (r.name == placed) return d.cue(r.sound, r.burst);
}

constexpr std::array<std::string_view, 1> kShower{"shower"}, kSoap{"soap"}, kDryer{"dryer"}, kPacket{"packet"},
    kBox{"box1"};
constexpr std::array<std::string_view, 6> kEggs6{"egg1", "egg2", "egg3", "egg4", "egg5", "egg6"};
constexpr std::array<std::string_view, 5> kChicks5{"chick1", "chick2", "chick3", "chick4", "chick5"};
constexpr std::array<std::string_view, 6> kChicks6{"chick1", "chick2", "chick3", "chick4", "chick5", "chick6"};

// The nest boxes differ only in their names.
template <int Box> struct NestBox;
template <> struct NestBox<1> {
    static constexpr std::string_view hint = "Arrow1", box = "box1", step = "Nest1";
    static constexpr std::array<Reward, 3> rewards{{{"nest1", "coolsound", "Hit1"},
                                                    {"nest2", "funtasticsound", "Hit2"},
                                                    {"nest3", "bestsound", "Hit3"}}};
};
template <> struct NestBox<2> {
    static constexpr std::string_view hint = "Arrow2", box = "box2", step = "Nest2";
    static constexpr std::array<Reward, 3> rewards{{{"nest21", "didsound", "spiral1"},
                                                    {"nest22", "goodworksound", "spiral4"},
                                                    {"nest23", "niceworksound", "spiral5"}}};
};
template <> struct NestBox<3> {
    static constexpr std::string_view hint = "Arrow3", box = "box3", step = "Nest3";
    static constexpr std::array<Reward, 3> rewards{{{"nest31", "coolsound", "Hit1"},
                                                    {"nest32", "funtasticsound", "spiral5"},
                                                    {"nest33", "supersound", "spiral4"}}};
};
template <int Box> constexpr DragRole nestRole() {
    using B = NestBox<Box>;
    return DragRole{
        .placementTest = true,
        .heldOrder = 200,
        .hintAtGrab = [](const DragComponent&) { return std::string(B::hint); },
        .hintAtRelease = [](const DragComponent&) { return std::string(B::hint); },
        .guidePoint = [](const DragComponent& d) { return d.localOf(B::box) + Vec2{0, 2}; },
        .placed = [](DragComponent& d) { d.callStep("mini1", B::step); },
        .reward = [](DragComponent& d, std::string_view placed) { playReward(d, placed, B::rewards); },
        .hintHiddenOnPlace = B::hint,
    };
}

constexpr std::array<Reward, 5> kIncubatorRewards{{{"egg1", "coolsound", "Hit2"},
                                                   {"egg2", "funtasticsound", "spiral5"},
                                                   {"egg3", "bestsound", "Hit3"},
                                                   {"egg4", "awesomesound", "Hit4"},
                                                   {"egg5", "niceworksound", "spiral4"}}};

std::string eggPairArrow(int egg) { return egg <= 2 ? "Arrow4" : egg <= 4 ? "Arrow5" : "Arrow6"; }

}  // namespace

const DragRole Drag::kRole{.returning = false};
const DragRole DragMixIngredients::kRole{.returning = false};

const DragRole mini1_Drag1::kRole = nestRole<1>();
const DragRole mini1_Drag2::kRole = nestRole<2>();
const DragRole mini1_Drag3::kRole = nestRole<3>();

const DragRole s2_Drag1::kRole{
    .gate = kShower,
    .hintAtGrab = [](const DragComponent&) { return std::string("Arrow1"); },
    .hintAtRelease = [](const DragComponent&) { return std::string("Arrow1"); },
    .guidePoint = [](const DragComponent&) { return Vec2{-0.35f, 0.3f}; },
    .grabExtras = [](DragComponent& d) { d.cue("watersound", "waterP"); },
    .releaseExtras = [](DragComponent& d) { d.stopSound("watersound"), d.stopBurst("waterP"); },
};

const DragRole s2_Drag2::kRole{
    .gate = kSoap,
    .hintAtGrab = [](const DragComponent&) { return std::string("Arrow2"); },
    .hintAtRelease = [](const DragComponent&) { return std::string("Arrow2"); },
    .guidePoint = [](const DragComponent&) { return Vec2{-0.35f, 0.3f}; },
    .releaseExtras = [](DragComponent& d) { d.stopSound("soapsound"); },
};

const DragRole s2_Drag3::kRole{
    .gate = kDryer,
    .hintAtGrab = [](const DragComponent&) { return std::string("Arrow3"); },
    .hintAtRelease = [](const DragComponent&) { return std::string("Arrow3"); },
    .guidePoint = [](const DragComponent&) { return Vec2{-0.35f, 0.3f}; },
    .grabExtras = [](DragComponent& d) { d.cue("machinesound", "SteamP"); },
    .releaseExtras = [](DragComponent& d) { d.stopSound("machinesound"), d.stopBurst("SteamP"); },
};

const DragRole s4_Drag1::kRole{
    .gate = kPacket,
    .hintAtGrab = [](const DragComponent&) { return std::string("Arrow3"); },
    .hintAtRelease = [](const DragComponent&) { return std::string("Arrow3"); },
    .guidePoint =
        [](const DragComponent& d) {
            return d.localOf(numbered("plate", DragCounters::of(d.rt()).PacketCounter)) + Vec2{0, 1.25f};
        },
};

const DragRole s6_Drag1::kRole{
    .gate = kEggs6,
    // The egg's number is written first, so the pair arrow follows the egg just grabbed.
    .hintAtGrab = [](const DragComponent& d) { return eggPairArrow(DragCounters::of(d.rt()).EggNum); },
    .hintAtRelease = [](const DragComponent& d) { return eggPairArrow(DragCounters::of(d.rt()).EggNum); },
    .guidePoint = [](const DragComponent& d) { return d.localOf("Main Camera") + Vec2{2, -1.4f}; },
    .grabExtras = [](DragComponent& d) { DragCounters::of(d.rt()).EggNum = d.numberInName("egg"); },
};

const DragRole s7_Drag1::kRole{
    .homeLocal = true,
    .logsHome = true,
    .heldOrder = 200,
    .guidePoint = [](const DragComponent& d) { return d.worldOf("balti") + Vec2{0, 1.5f}; },
    .grabExtras =
        [](DragComponent& d) {
            int n = d.numberInName("egg");
            if (n >= 2 && n <= 14 && n % 2 == 0) DragCounters::of(d.rt()).DragNum = n;
        },
};

const DragRole s8_Drag1::kRole{
    .placementTest = true,
    .heldOrder = 200,
    .hintAtGrab = [](const DragComponent&) { return std::string("Arrow2"); },
    .guidePoint = [](const DragComponent& d) { return d.localOf(d.gameObject().name() + "a") + Vec2{0, 1}; },
    .onStart = [](DragComponent& d) { s8_Drag1::count(d.rt()) = 0; },
    .placed =
        [](DragComponent& d) {
            int& count = s8_Drag1::count(d.rt());
            if (++count == 5) {
                count = 0;
                d.callStep("scene8", "LidUp");
            }
        },
    .reward = [](DragComponent& d, std::string_view placed) { playReward(d, placed, kIncubatorRewards); },
};

const DragRole s8_Drag2::kRole{
    .gate = kChicks5,
    .guidePoint = [](const DragComponent& d) { return d.localOf("basket") + Vec2{0, 1}; },
    .onStart = [](DragComponent& d) { s8_Drag2::count(d.rt()) = 0; },
    .dropTest =
        [](DragComponent& d) {
            if (!d.passesGate()) return;
            GameObject& o = d.gameObject();
            Vec3 p = o.position();
            if (!(p.x > -4.8f && p.x < -1.88f && p.y > -3 && p.y < -0.26f)) return;
            d.log("Chick " + std::to_string(d.numberInName("chick")) + " debug");
            o.localPosition = {d.rt().randomFloat(-4.23f, -2.95f), -1.35f, 0};
            if (auto* s = o.get<Sprite>()) s->order = 10;
            o.destroy(&d);
            int& count = s8_Drag2::count(d.rt());
            int n = ++count;
            d.playSound("tasksound2");
            d.burst(numbered("Hit", n));
            if (n == 5) {
                count = 0;
                d.callStep("scene8", "BasketOut");
            }
            d.hide("Arrow");
        },
};

const DragRole s9_Drag1::kRole{
    .gate = kChicks6,
    .gateAtRelease = false,
    .logsHome = true,
    .heldOrder = 200,
    .hintAtGrab = [](const DragComponent& d) { return numbered("Arrow", d.numberInName("chick")); },
    .hintAtRelease = [](const DragComponent& d) { return numbered("Arrow", DragCounters::of(d.rt()).DragNum); },
    .guidePoint = [](const DragComponent& d) { return d.worldOf("box1") + Vec2{0, 0.75f}; },
    .grabExtras = [](DragComponent& d) { DragCounters::of(d.rt()).DragNum = d.numberInName("chick"); },
};

const DragRole s9_Drag2::kRole{
    .gate = kBox,
    .heldOrder = 10,
    .hintAtGrab = [](const DragComponent&) { return std::string("Arrow7"); },
    .hintAtRelease = [](const DragComponent&) { return std::string("Arrow7"); },
    .guidePoint = [](const DragComponent& d) { return d.localOf("truck") + Vec2{-1, 1}; },
    .dropTest =
        [](DragComponent& d) {
            if (!d.passesGate()) return;
            GameObject& o = d.gameObject();
            Vec3 p = o.position();
            if (!(p.x > 2.04f && p.x < 9.8f && p.y > -3.18f && p.y < 1.97f)) return;
            d.log("Chick  debug");
            o.localPosition = {2.57f, -0.718f, 0};
            if (auto* s = o.get<Sprite>()) s->order = 8;
            o.destroy(&d);
            d.callStep("scene9", "BoxMoveIn");
            d.hide("Arrow");
            d.hide("Arrow7");
        },
};

}  // namespace dy
