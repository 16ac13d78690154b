// Every story scene as the story bot plays it, seen through the child's eyes: whatever the
// finger goes down on lies wholly in view, art included, and is big enough to hit; what waits
// off screen for its turn cannot be seen until it moves in; the next button's own confetti
// celebrates beside it, never on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bot/story_bot.h"
#include "components/drag/drag_family.h"
#include "game/scene_list.h"
#include "support/framing.h"
#include "support/harness.h"

namespace dy::test {
namespace {

constexpr double kGlance = 1.0 / 6;

bool takesTheFinger(const GameObject& o) {
    if (!o.activeInHierarchy() || o.screenSpace()) return false;
    auto* c = o.get<BoxCollider>();
    if (!c || !c->enabled || c->is2D) return false;
    if (auto* t = o.get<TapButton>(); t && t->enabled) return true;
    for (auto& comp : o.components())
        if (!comp->destroyed() && dynamic_cast<const DragComponent*>(comp.get())) return true;
    return false;
}

// The topmost object under a world point that a tap or a grab would reach.
GameObject* under(Runtime& rt, Vec2 p) {
    GameObject* best = nullptr;
    rt.world.forEachObject([&](GameObject& o) {
        if (!takesTheFinger(o)) return;
        auto* c = o.get<BoxCollider>();
        Vec2 local = o.worldTransform().inverse().apply(p);
        if (std::abs(local.x - c->offset.x) > c->size.x / 2 || std::abs(local.y - c->offset.y) > c->size.y / 2) return;
        auto order = [](const GameObject& g) {
            auto* s = g.get<Sprite>();
            return s ? s->order : 0;
        };
        if (!best || order(o) > order(*best)) best = &o;
    });
    return best;
}

// Whether the armed next button's own bursts are still in the air.
bool confettiFlying(Runtime& rt) {
    GameObject* next = rt.world.findAny("next");
    if (!next || !takesTheFinger(*next)) return false;
    bool flying = false;
    auto visit = [&](auto& self, const GameObject& g) -> void {
        if (auto* ps = g.get<ParticleSystem>(); ps && ps->isPlaying()) flying = true;
        for (ObjectHandle c : g.children())
            if (const GameObject* o = rt.world.get(c)) self(self, *o);
    };
    visit(visit, *next);
    return flying;
}

// The next button's own bursts by emitter: a burst is a jump in its pieces, so one fired
// again while the last one's pieces still fly counts too.
struct BurstCount {
    std::map<std::string, int> bursts;
    std::map<const ParticleSystem*, size_t> last;
    void look(Runtime& rt) {
        GameObject* next = rt.world.findAny("next");
        if (!next) return;
        for (ObjectHandle c : next->children()) {
            const GameObject* o = rt.world.get(c);
            const ParticleSystem* ps = o ? o->get<ParticleSystem>() : nullptr;
            if (!ps) continue;
            size_t n = ps->particles().size();
            if (n > last[ps] + 2) ++bursts[o->name() + " (" + ps->preset + ")"];
            last[ps] = n;
        }
    }
};

struct Framed {
    int scene;
    const char* name;
    double limit;  // game seconds the bot needs to reach the next button, with room to spare
    std::vector<std::string> parked;  // wait out of view until they first move in
    // The run ends when this line is logged; empty: when the bot leaves the scene.
    std::string endLine = "";
    std::string lastTouched = "next";  // what the bot touches last
    friend void PrintTo(const Framed& f, std::ostream* os) { *os << f.name; }
};

class Framing : public ::testing::TestWithParam<Framed> {};

TEST_P(Framing, WhatTheChildTouchesIsWhollyInViewAndBigEnough) {
    const Framed& f = GetParam();
    Harness h;
    h.load(f.scene);
    StoryBot bot;
    std::vector<std::string> touched;
    std::vector<std::string> waiting = f.parked;
    const double end = h.rt().time() + f.limit;
    auto done = [&] { return f.endLine.empty() ? h.rt().sceneNumber() != f.scene : h.timeOf(f.endLine) >= 0; };
    std::set<std::string> covered, clipped;
    std::map<std::string, double> hiddenFor;  // seconds half hidden, by name
    // The next button's own confetti over it: frames, most pieces at once, when first;
    // and frames it was in the air at all.
    int confettiFrames = 0, confettiMost = 0, confettiFlew = 0;
    double confettiFirst = -1;
    BurstCount arrivals;
    while (!done() && h.rt().time() < end) {
        arrivals.look(h.rt());
        // No burst or star hides what is armed: half of it or more out of sight for longer
        // than a glance in all (a spark flying past is no harm). And the next button, once
        // it has come in, shows whole, pulse and all.
        h.rt().world.forEachObject([&](const GameObject& o) {
            if (!takesTheFinger(o) || !anyPartInView(h.rt(), o)) return;
            Hidden hid = hiddenBy(h.rt(), o, shownBox(h.rt(), o));
            if (hid.share < 0.5f) return;
            double& hidden = hiddenFor[o.name()];
            hidden += h.rt().deltaTime();
            if (hidden > kGlance && covered.insert(o.name()).second) {
                std::string by;
                for (const std::string& b : hid.by) by += (by.empty() ? "" : ", ") + b;
                ADD_FAILURE() << o.name() << " has been half hidden for " << hidden << " s, now by " << by << " at "
                              << h.rt().time() << " s";
            }
        });
        if (GameObject* next = h.rt().world.findAny("next");
            next && takesTheFinger(*next) && !h.rt().tweens.hasRunning(next->handle(), TweenKind::move) &&
            anyPartInView(h.rt(), *next))
            for (const std::string& cut : cutOffParts(h.rt(), *next))
                if (clipped.insert(cut.substr(0, cut.find(':'))).second)
                    ADD_FAILURE() << "the next button is cut off at " << h.rt().time() << " s: " << cut;
        // Its own arrival confetti goes off round it and never over it, not even for the
        // glance allowed a passing spark: it goes off just as the child looks for the
        // button to tap.
        if (GameObject* next = h.rt().world.findAny("next");
            next && takesTheFinger(*next) && anyPartInView(h.rt(), *next))
            if (int n = ownPiecesOver(h.rt(), *next, shownBox(h.rt(), *next)); n > 0) {
                if (confettiFrames++ == 0) confettiFirst = h.rt().time();
                confettiMost = std::max(confettiMost, n);
            }
        std::erase_if(waiting, [&](const std::string& name) {
            GameObject& o = h.obj(name);
            if (h.rt().tweens.hasRunning(o.handle(), TweenKind::move)) return true;  // on its way in
            if (!anyPartInView(h.rt(), o)) return false;
            ADD_FAILURE() << name << " shows while parked, at " << h.rt().time() << " s";
            return true;  // once is enough
        });
        InputFrame in;
        // A child may watch the arrival confetti to its end before reaching for the button:
        // the hand waits for it, so that every piece of it is seen.
        if (confettiFlying(h.rt())) {
            ++confettiFlew;
        } else {
            bot.feed(h.rt(), in);
        }
        for (const PointerEvent& e : in.pointer) {
            if (e.action == PointerAction::down) {
                if (GameObject* o = under(h.rt(), {e.x, e.y})) {
                    touched.push_back(o->name());
                    SCOPED_TRACE(o->name() + " at " + std::to_string(h.rt().time()) + " s");
                    for (const std::string& cut : cutOffParts(h.rt(), *o)) ADD_FAILURE() << "cut off: " << cut;
                    Vec2 area = tapArea(*o);
                    EXPECT_GE(area.x, 0.8f - 1e-4f);
                    EXPECT_GE(area.y, 0.8f - 1e-4f);
                }
                h.down(e.x, e.y);
            } else if (e.action == PointerAction::up) {
                h.up(e.x, e.y);
            } else {
                h.move(e.x, e.y);
            }
        }
        h.frame();
    }
    if (f.lastTouched == "next") {
        EXPECT_GT(confettiFlew, 0) << "the next button came in without its confetti";
        // It comes in once, so it celebrates once: a button bobbing at the edge of the view
        // as it settles must not go off again each time it dips back in.
        for (const auto& [emitter, n] : arrivals.bursts)
            EXPECT_EQ(n, 1) << "the next button's " << emitter << " went off " << n << " times";
    }
    EXPECT_EQ(confettiFrames, 0) << "the next button's own confetti lay over it in " << confettiFrames
                                 << " frames, up to " << confettiMost << " pieces at once, first at " << confettiFirst
                                 << " s";
    EXPECT_TRUE(done()) << "the bot never got to the end of " << f.name;
    EXPECT_TRUE(!touched.empty() && touched.back() == f.lastTouched) << "the scene did not end on " << f.lastTouched;
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

INSTANTIATE_TEST_SUITE_P(StoryScenes, Framing,
                         ::testing::Values(Framed{kMainMenu, "mainmenu", 30, {"man", "text", "play", "rate", "pop"},
                                                  "", "play"},
                                           Framed{kScene1, "scene1", 60, {"duck1", "duck2", "duck3", "next"}},
                                           Framed{kScene2, "scene2", 150,
                                                  {"drum1", "drum2", "drum3", "shower", "soap", "dryer", "next"}},
                                           Framed{kScene3, "scene3", 100, {"duck1", "duck2", "duck3", "next"}},
                                           Framed{kScene4, "scene4", 90, {"packet", "next"}},
                                           Framed{kMiniGame, "mini1", 60,
                                                  {"nest1", "nest2", "nest3", "nest21", "nest22", "nest23", "nest31",
                                                   "nest32", "nest33", "next"}},
                                           Framed{kScene5, "scene5", 70, {"next"}},
                                           Framed{kScene6, "scene6", 80, {"basket", "next"}},
                                           Framed{kScene7, "scene7", 60, {"bar3", "next"}},
                                           Framed{kScene8, "scene8", 70, {"basket", "next"}},
                                           // The last scene ends on the first of its end buttons.
                                           Framed{kScene9, "scene9", 60, {"truck", "replay", "home", "rateUs"},
                                                  "", "replay"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dy::test
