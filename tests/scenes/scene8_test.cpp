// Scene 8, the incubator, from its start to its next button.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "components/drag/drag_members.h"
#include "components/effects/tween_effects.h"
#include "game/game_manager.h"
#include "game/scene_list.h"
#include "support/scene_moves.h"
#include "support/scene_walk.h"
#include "heard.h"

namespace dy::test {
namespace {

// Takes the incubator scene through its whole chain: the lid opens, five eggs go onto their
// places, the lid closes, a day counter runs to 21, and five chicks are carried to the basket. The
// helpers follow that order, with openLid needed before any egg can be placed and hatch running
// everything up to the chicks. One test walks the full chain and its gaps; the others take one
// rule each, such as reach, order or counter text, with tables of cases for the edges. Two static
// counters, one for eggs and one for chicks, decide when a fifth arrival moves the scene on.
constexpr double kFrame = 1.5 / 60;

// Egg rewards belong to the egg, whatever its turn; the chicks' bursts, in contrast, go by
// arrival.
struct Cue {
    const char* sound;
    const char* burst;
};
// Egg n's own reward, at index n - 1.
constexpr std::array<Cue, 5> kEggCues{{{"coolsound", "Hit2"},
                                       {"funtasticsound", "spiral5"},
                                       {"bestsound", "Hit3"},
                                       {"awesomesound", "Hit4"},
                                       {"niceworksound", "spiral4"}}};

class Scene8 : public SceneWalk {
protected:
    // Counts left over from an earlier visit in the same run.
    Scene8() : SceneWalk("scene8", kScene8) { s8_Drag1::count(h.rt()) = s8_Drag2::count(h.rt()) = 3; }

    Vec3 pos(const std::string& name) { return h.obj(name).position(); }
    std::string text(const std::string& name) { return h.obj(name).get<TextMesh>()->text; }
    bool exists(const std::string& name) { return h.rt().world.findAny(name) != nullptr; }
    bool bursting(const std::string& name) { return h.obj(name).get<ParticleSystem>()->isPlaying(); }
    bool lastSoundIs(const std::string& sound) {
        return !h.audio.played.empty() && h.audio.played.back().ends_with("/" + sound + ".mp3");
    }
    int order(const std::string& name) { return h.obj(name).get<Sprite>()->order; }

    void openLid() {
        waitFor("LidBtnTrue");
        h.tap("lid");
        waitFor("addDrag1");
        h.frame();
    }
    void waitUntilQuiet(const std::string& burst) {
        for (int i = 0; i < 600 && bursting(burst); ++i) h.frame();
        ASSERT_FALSE(bursting(burst)) << burst;
    }
    // Puts egg n straight onto its place and lifts the finger there.
    void placeEgg(int n) {
        std::string egg = numbered("egg", n);
        Vec3 to = pos(egg + "a");
        grab(h, egg);
        dragTo(h, to.x, to.y);
        letGo(h, to.x, to.y);
    }
    void placeEggs(const std::vector<int>& order) {
        for (int n : order) placeEgg(n);
    }
    // Carries chick n from its place into the basket, the way a finger would.
    void bringChick(int n) {
        std::string chick = numbered("chick", n);
        Vec3 from = pos(chick);
        grab(h, chick);
        for (int i = 1; i <= 30 && h.obj(chick).get<s8_Drag2>(); ++i)
            dragTo(h, from.x + (-3.45f - from.x) * i / 30.f, from.y + (-1.0f - from.y) * i / 30.f);
        letGo(h, -3.45f, -1.0f);
    }
    void hatch() {
        openLid();
        placeEggs({1, 2, 3, 4, 5});
        waitFor("addDrag2", 0, 40);
        h.frame();
    }
};

TEST_F(Scene8, TheScenePlaysItsChainOnItsGapsFromTheBasketToTheNextButton) {
    EXPECT_FALSE(h.armed("lid"));
    EXPECT_EQ(h.alpha("Arrow1"), 0.f);
    waitFor("LidBtnTrue");
    EXPECT_NEAR(at("BasketIn"), 1.0, kFrame);
    EXPECT_NEAR(at("LidBtnTrue"), 2.0, kFrame);
    EXPECT_NEAR(pos("basket").x, -3.45f, 1e-4);
    EXPECT_NEAR(pos("basket").y, -1.144f, 1e-4);
    EXPECT_EQ(h.alpha("Arrow1"), 1.f);
    EXPECT_TRUE(h.armed("lid"));

    h.tap("lid");
    waitFor("addDrag1");
    EXPECT_NEAR(at("LidDown") - at("LidButton"), 0.5, kFrame);
    EXPECT_NEAR(at("addDrag1") - at("LidDown"), 1.0, kFrame);
    EXPECT_NEAR(pos("lid").x, 5.35f, 1e-4);
    h.frame();
    EXPECT_EQ(h.alpha("Arrow2"), 1.f);
    for (int n = 1; n <= 5; ++n) {
        GameObject& egg = h.obj(numbered("egg", n));
        EXPECT_TRUE(egg.get<s8_Drag1>() && egg.get<ButtonEffect>()) << n;
    }
    EXPECT_EQ(s8_Drag1::count(h.rt()), 0);

    placeEggs({3, 1, 5, 2});
    EXPECT_EQ(s8_Drag1::count(h.rt()), 4);
    EXPECT_FALSE(ran("LidUp"));
    placeEgg(4);
    EXPECT_TRUE(ran("LidUp"));  // at once, on the fifth
    EXPECT_EQ(s8_Drag1::count(h.rt()), 0);
    waitFor("StartNumber");
    EXPECT_NEAR(at("StartNumber") - at("LidUp"), 1.0, kFrame);
    EXPECT_NEAR(pos("lid").x, 0.3866f, 1e-4);

    waitFor("BrokenShow");
    EXPECT_NEAR(at("BrokenShow") - at("StartNumber"), 12.5, 4 * kFrame);
    EXPECT_EQ(text("days"), "21");
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(h.alpha(numbered("egg", n) + "a"), 0.f) << n;
        EXPECT_EQ(h.alpha(numbered("eg", n)), 1.f) << n;
        EXPECT_EQ(h.alpha(numbered("ee", n)), 1.f) << n;
        EXPECT_EQ(h.alpha(numbered("chick", n)), 0.f) << n;
    }
    EXPECT_TRUE(lastSoundIs("tasksound1"));
    EXPECT_TRUE(bursting("spiral6"));
    waitFor("addDrag2");
    EXPECT_NEAR(at("ChicksShow") - at("BrokenShow"), 0.5, kFrame);
    EXPECT_NEAR(at("LidDown2") - at("ChicksShow"), 0.5, kFrame);
    EXPECT_NEAR(at("addDrag2") - at("LidDown2"), 1.0, kFrame);
    EXPECT_NEAR(pos("lid").x, 5.35f, 1e-4);
    h.frame();
    for (int n = 1; n <= 5; ++n) {
        GameObject& chick = h.obj(numbered("chick", n));
        EXPECT_EQ(h.alpha(chick.name()), 1.f);
        EXPECT_TRUE(chick.get<s8_Drag2>() && chick.get<ButtonEffect>()) << n;
    }
    EXPECT_EQ(s8_Drag2::count(h.rt()), 0);

    // The chicks cheer in the order they arrive, whichever chick it is.
    const std::array<int, 5> arrivals{4, 2, 5, 1, 3};
    for (size_t i = 0; i < arrivals.size(); ++i) {
        SCOPED_TRACE(arrivals[i]);
        std::string chick = numbered("chick", arrivals[i]), burst = numbered("Hit", static_cast<int>(i) + 1);
        waitUntilQuiet(burst);
        bringChick(arrivals[i]);
        EXPECT_EQ(h.countOf(numbered("Chick ", arrivals[i]) + " debug"), 1u);
        EXPECT_TRUE(bursting(burst));
        EXPECT_TRUE(lastSoundIs("tasksound2"));
        Vec3 p = pos(chick);
        EXPECT_GE(p.x, -4.23f);
        EXPECT_LE(p.x, -2.95f);
        EXPECT_FLOAT_EQ(p.y, -1.35f);
        EXPECT_EQ(order(chick), 10);
        EXPECT_EQ(h.obj(chick).get<s8_Drag2>(), nullptr);
        EXPECT_EQ(ran("BasketOut"), i == 4);
    }
    EXPECT_EQ(s8_Drag2::count(h.rt()), 0);
    GameObject& basket = h.obj("basket");
    std::vector<Vec3> inBasket;
    for (int n = 1; n <= 5; ++n) {
        GameObject& chick = h.obj(numbered("chick", n));
        EXPECT_EQ(chick.parent(), &basket) << n;
        inBasket.push_back(chick.position());
    }
    h.run(0.9);
    EXPECT_NEAR(pos("basket").x, -3.45f, 1e-4);  // it waits a second before it leaves
    waitFor("Step20");
    EXPECT_NEAR(at("Step20") - at("BasketOut"), 2.0, kFrame);
    EXPECT_NEAR(pos("basket").x, -13.45f, 1e-4);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_NEAR(pos(numbered("chick", n)).x, inBasket[n - 1].x - 10, 1e-3) << n;  // gone with it
        EXPECT_NEAR(pos(numbered("chick", n)).y, inBasket[n - 1].y, 1e-3) << n;
    }
    EXPECT_EQ(h.countOf(" Next Button Comes in the Scene 8 ...  Incubator "), 1u);

    waitFor("next1");
    EXPECT_NEAR(at("next1") - at("Step20"), 1.0, kFrame);
    EXPECT_TRUE(lastSoundIs("wellsound"));
    EXPECT_TRUE(bursting("Line2"));
    h.run(1.05);
    nextButtonRestsAt(h, 4.05f, -2.5f);
    ASSERT_TRUE(h.errors().empty()) << h.errors().front();
    nextButtonLeadsTo(h, kScene9);
}

TEST_F(Scene8, OnlyTheFirstTapOnTheLidCountsAndOnlyOnceItIsAskedFor) {
    // A tap before the arrow must be lost, not saved up until the lid is armed.
    h.tap("lid");  // still disarmed while the basket comes
    EXPECT_FALSE(ran("LidButton"));
    waitFor("LidBtnTrue");
    h.tap("lid");
    EXPECT_FALSE(h.armed("lid"));
    EXPECT_EQ(h.alpha("Arrow1"), 0.f);
    EXPECT_TRUE(lastSoundIs("tasksound"));
    EXPECT_TRUE(bursting("Hit4"));
    // One extra tap falls while the lid is waiting to move and another after it has opened. The 2
    // s run is longer than the 0.5 + 1.0 of the opening chain, so a second chain would show in the
    // counts.
    h.tap("lid");
    waitFor("addDrag1");
    h.tap("lid");
    h.run(2);
    EXPECT_EQ(h.countOf("step scene8.LidButton ("), 1u);
    EXPECT_EQ(h.countOf("step scene8.LidDown ("), 1u);
}

// Eggs placed in different orders: each egg cheers with its own cue, and whichever is
// fifth closes the lid.
class Scene8EggOrder : public Scene8, public ::testing::WithParamInterface<std::array<int, 5>> {};

TEST_P(Scene8EggOrder, EachEggCheersItsOwnWayAndTheFifthClosesTheLid) {
    openLid();
    const std::array<int, 5>& eggs = GetParam();
    for (size_t i = 0; i < eggs.size(); ++i) {
        int n = eggs[i];
        SCOPED_TRACE(n);
        const Cue& cue = kEggCues[static_cast<size_t>(n - 1)];
        std::string egg = numbered("egg", n), place = egg + "a";
        waitUntilQuiet(cue.burst);
        grab(h, egg);
        EXPECT_FLOAT_EQ(h.alpha(place), 0.3f);
        EXPECT_EQ(order(egg), 200);
        EXPECT_EQ(h.alpha("Arrow2"), 0.f);
        EXPECT_EQ(h.alpha("Arrow"), 1.f);
        Vec3 to = pos(place);
        dragTo(h, to.x, to.y);  // taken with the finger still down
        EXPECT_FALSE(exists(egg));
        EXPECT_EQ(h.alpha(place), 1.f);
        EXPECT_EQ(h.alpha("Arrow"), 0.f);
        EXPECT_TRUE(lastSoundIs(cue.sound));
        EXPECT_TRUE(bursting(cue.burst));
        EXPECT_EQ(s8_Drag1::count(h.rt()), i < 4 ? static_cast<int>(i) + 1 : 0);
        EXPECT_EQ(ran("LidUp"), i == 4);
        letGo(h, to.x, to.y);
        EXPECT_EQ(h.alpha(place), 1.f);  // the lifted finger no longer hides it
    }
    waitFor("StartNumber");
    EXPECT_EQ(h.countOf("step scene8.LidUp ("), 1u);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// The last egg is 5, 1 and 3 in turn, so closing the lid cannot be tied to one particular egg.
INSTANTIATE_TEST_SUITE_P(Orders, Scene8EggOrder,
                         ::testing::Values(std::array<int, 5>{1, 2, 3, 4, 5}, std::array<int, 5>{5, 4, 3, 2, 1},
                                           std::array<int, 5>{2, 5, 1, 4, 3}));

// Offsets from the egg's place to the point where the finger takes it, and whether the egg should
// be accepted there.
struct Reach {
    float dx, dy;
    bool taken;
};
// GoogleTest finds this by its name and uses it to print the case when a test fails.
void PrintTo(const Reach& r, std::ostream* os) { *os << "(" << r.dx << ", " << r.dy << ")"; }

class Scene8EggReach : public Scene8, public ::testing::WithParamInterface<Reach> {};

TEST_P(Scene8EggReach, AnEggIsTakenOnlyStrictlyWithinReachOfItsPlace) {
    const Reach& r = GetParam();
    openLid();
    // Out of the basket, the egg's world position is its own and lands exactly on the
    // finger, so the bound can be met exactly; the rule does not care about the parent.
    h.obj("egg2").attach(nullptr);
    Vec3 home = pos("egg2");
    int homeOrder = order("egg2");
    grab(h, "egg2");
    Vec3 place = pos("egg2a");
    float x = place.x + r.dx, y = place.y + r.dy;
    dragTo(h, x, y);
    EXPECT_EQ(!exists("egg2"), r.taken);
    if (r.taken) return;
    EXPECT_EQ(pos("egg2").x, x);
    EXPECT_EQ(pos("egg2").y, y);
    letGo(h, x, y);
    EXPECT_FLOAT_EQ(pos("egg2").x, home.x);
    EXPECT_FLOAT_EQ(pos("egg2").y, home.y);
    EXPECT_EQ(order("egg2"), homeOrder);
    EXPECT_EQ(h.alpha("egg2a"), 0.f);
    EXPECT_EQ(h.alpha("Arrow"), 0.f);
    EXPECT_EQ(s8_Drag1::count(h.rt()), 0);
}

// Exactly 0.4 on either axis is refused, even with the other axis in range. The axes are judged
// separately: (0.39, 0.39) lies about 0.55 away in a straight line and is still taken, so the
// reach is a square and not a circle.
INSTANTIATE_TEST_SUITE_P(Edges, Scene8EggReach,
                         ::testing::Values(Reach{0.4f, 0, false}, Reach{-0.4f, 0, false}, Reach{0, 0.4f, false},
                                           Reach{0, -0.4f, false}, Reach{0.39f, 0.4f, false},
                                           Reach{0.39f, 0.39f, true}, Reach{-0.39f, -0.39f, true},
                                           Reach{0.2f, -0.1f, true}));

TEST_F(Scene8, AnEggOnAnotherEggsPlaceIsNotTakenAndGoesHome) {
    openLid();
    Vec3 home = pos("egg1");
    grab(h, "egg1");
    for (int other : {2, 3, 4, 5}) {
        Vec3 p = pos(numbered("egg", other) + "a");
        dragTo(h, p.x, p.y);
        EXPECT_TRUE(exists("egg1")) << other;
        EXPECT_EQ(h.alpha(numbered("egg", other) + "a"), 0.f) << other;
    }
    letGo(h, 0, 0);
    EXPECT_FLOAT_EQ(pos("egg1").x, home.x);
    EXPECT_FLOAT_EQ(pos("egg1").y, home.y);
    EXPECT_EQ(h.alpha("egg1a"), 0.f);
    // It still goes onto its own place afterwards.
    placeEgg(1);
    EXPECT_FALSE(exists("egg1"));
    EXPECT_EQ(s8_Drag1::count(h.rt()), 1);
}

TEST_F(Scene8, TheReadoutsCountTheDaysAndFlickerWithinTheirRanges) {
    openLid();
    placeEggs({1, 2, 3, 4, 5});
    waitFor("StartNumber");
    // Put back on the running clock, since the loop below compares it with the runtime's own time.
    const double start = t0 + at("StartNumber");
    EXPECT_TRUE(lastSoundIs("tasksound2"));
    EXPECT_TRUE(bursting("Hit4"));
    // Every change of the day counter, with the other two readouts at that moment.
    std::vector<double> changes;
    std::string last = text("days");
    ASSERT_EQ(last, "0");
    // The 20 s bound ends the loop if BrokenShow never comes; a normal count is over after 12.5.
    while (!ran("BrokenShow") && h.rt().time() - start < 20) {
        h.frame();
        if (text("days") == last) continue;
        last = text("days");
        changes.push_back(h.rt().time() - start);
        // The nth change has to show n, so a skipped or repeated day fails here.
        EXPECT_EQ(last, std::to_string(changes.size()));
        int hum = std::stoi(text("hum")), temp = std::stoi(text("tempp"));
        EXPECT_TRUE(hum >= 56 && hum <= 64) << hum;
        EXPECT_TRUE(temp >= 99 && temp <= 102) << temp;
    }
    // Has to hold before the first and last entries are read. The last change falls at 1.5 + 20 *
    // 0.5 = 11.5 s, and BrokenShow 1.0 s after it.
    ASSERT_EQ(changes.size(), 21u);
    EXPECT_NEAR(changes[0], 1.5, kFrame);
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_NEAR(changes[i] - changes[i - 1], 0.5, kFrame) << i;
    EXPECT_EQ(text("days"), "21");
    EXPECT_NEAR(at("BrokenShow") + t0 - start, 12.5, 4 * kFrame);
    EXPECT_NEAR(at("BrokenShow") + t0 - (start + changes.back()), 1.0, kFrame);
    // After the count the last values stay.
    std::string hum = text("hum"), temp = text("tempp");
    h.run(3);
    EXPECT_EQ(text("hum"), hum);
    EXPECT_EQ(text("tempp"), temp);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

TEST_F(Scene8, OverManyCountsEveryHumidityAndTemperatureShows) {
    std::set<int> hums, temps;
    h.obj("days").get<TextMesh>()->text = "0";
    // Starts the count directly, with no need to open the lid or place eggs.
    h.rt().callStep("scene8", "StartNumber");
    // Two minutes at one count per half second give some 237 readings, enough to expect all nine
    // humidities and four temperatures. Comparing whole sets catches a value out of range as well
    // as one that never appears.
    for (int i = 0; i < 60 * 120; ++i) {
        h.frame();
        // Sent back to the start before it ends, the counter keeps on counting.
        if (text("days") == "20") h.obj("days").get<TextMesh>()->text = "0";
        hums.insert(std::stoi(text("hum")));
        temps.insert(std::stoi(text("tempp")));
    }
    EXPECT_EQ(hums, (std::set<int>{56, 57, 58, 59, 60, 61, 62, 63, 64}));
    EXPECT_EQ(temps, (std::set<int>{99, 100, 101, 102}));
    EXPECT_FALSE(ran("BrokenShow"));
}

struct StartText {
    const char* days;
    double brokenAfter;  // seconds after StartNumber; < 0: never
    const char* finalDays;
};
void PrintTo(const StartText& s, std::ostream* os) { *os << '"' << s.days << '"'; }

class Scene8DayText : public Scene8, public ::testing::WithParamInterface<StartText> {};

// The delay is 2.0 s plus 0.5 for each day still missing to 21: "20" gives 2.5, "-2" gives 13.5.
// From 21 upward no day is added, so "35" stays and ends after 2.0.
TEST_P(Scene8DayText, TheCounterCountsOnFromWhatItShowsAndStopsOnTextThatIsNoNumber) {
    const StartText& s = GetParam();
    h.obj("days").get<TextMesh>()->text = s.days;
    double start = h.rt().time();
    h.rt().callStep("scene8", "StartNumber");
    // Longer than the slowest case, 13.5 s, so a missing BrokenShow really means that it does not
    // come.
    h.run(16);
    EXPECT_EQ(text("days"), s.finalDays);
    if (s.brokenAfter >= 0) {
        EXPECT_NEAR(at("BrokenShow") + t0 - start, s.brokenAfter, 4 * kFrame);
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    } else {
        EXPECT_FALSE(ran("BrokenShow"));
        // Exactly one error is required before it is read; it must quote the text that could not
        // be used.
        ASSERT_EQ(h.errors().size(), 1u);  // one clear line, and the routine ends
        EXPECT_NE(h.errors()[0].find(std::string("\"") + s.days + "\""), std::string::npos) << h.errors()[0];
        EXPECT_EQ(text("hum"), "56");
    }
}

// "7x" and "3.5" begin with digits and are still refused, so the whole text has to be an integer.
INSTANTIATE_TEST_SUITE_P(Texts, Scene8DayText,
                         ::testing::Values(StartText{"20", 2.5, "21"}, StartText{"21", 2.0, "21"},
                                           StartText{"35", 2.0, "35"}, StartText{"-2", 13.5, "21"},
                                           StartText{"", -1, ""}, StartText{"seven", -1, "seven"},
                                           StartText{"7x", -1, "7x"}, StartText{"3.5", -1, "3.5"}));

TEST_F(Scene8, AChickIsTakenTheMomentItEntersTheBasketZoneAndNotOnItsEdge) {
    hatch();
    struct Case {
        const char* what;
        float x, y;
        bool taken;
    };
    // The zone's bottom bound lies under the picture, where no finger reaches.
    const Case cases[] = {
        {"on the right bound", -1.88f, -1.0f, false}, {"on the top bound", -3.0f, -0.26f, false},
        {"on the left bound", -4.8f, -1.0f, false},
        {"outside, above", -3.0f, 0.2f, false},       {"just inside the right", -1.9f, -1.0f, true},
    };
    int placed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 home = pos("chick2");
        int homeOrder = order("chick2");
        grab(h, "chick2");
        EXPECT_EQ(order("chick2"), 100);
        EXPECT_EQ(h.alpha("Arrow"), 1.f);
        EXPECT_NEAR(pos("Arrow").x, -3.45f, 1e-4);
        dragTo(h, c.x, c.y);
        EXPECT_EQ(h.obj("chick2").get<s8_Drag2>() == nullptr, c.taken);
        if (c.taken) {
            ++placed;
            EXPECT_FLOAT_EQ(pos("chick2").y, -1.35f);
            EXPECT_EQ(h.alpha("Arrow"), 0.f);
            letGo(h, c.x, c.y);
            EXPECT_FLOAT_EQ(pos("chick2").y, -1.35f);  // lifting the finger changes nothing now
            continue;
        }
        EXPECT_EQ(pos("chick2").x, c.x);
        letGo(h, c.x, c.y);
        EXPECT_FLOAT_EQ(pos("chick2").x, home.x);
        EXPECT_FLOAT_EQ(pos("chick2").y, home.y);
        EXPECT_EQ(order("chick2"), homeOrder);
        EXPECT_EQ(h.alpha("Arrow"), 0.f);
    }
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(s8_Drag2::count(h.rt()), 1);
    EXPECT_EQ(h.countOf("Chick 2 debug"), 1u);
    EXPECT_TRUE(bursting("Hit1"));
}

// The shells crack in the frame the eggs show broken, the chicks peep in the frame they come
// out, and neither sound comes again while the chicks are carried away.
TEST_F(Scene8, TheShellsCrackAsTheEggsBreakAndTheChicksPeepAsTheyComeOut) {
    openLid();
    placeEggs({1, 2, 3, 4, 5});
    Heard broken = listenUntil(h, [&] { return ran("BrokenShow"); });
    ASSERT_TRUE(broken.came);
    EXPECT_TRUE(broken.heardThen("eggcrack"));
    EXPECT_FALSE(broken.heardThen("peep")) << "no chick is out yet";
    for (const char* s : {"eggcrack", "peep"}) EXPECT_FALSE(broken.heardBefore(s)) << s << " while the days ran";

    Heard out = listenUntil(h, [&] { return ran("ChicksShow"); });
    ASSERT_TRUE(out.came);
    EXPECT_TRUE(out.heardThen("peep"));
    for (const char* s : {"eggcrack", "peep"}) EXPECT_FALSE(out.heardBefore(s)) << s << " between crack and chicks";

    Heard rest = listenUntil(h, [&] { return ran("addDrag2"); });
    ASSERT_TRUE(rest.came);
    h.frame();
    for (int n = 1; n <= 5; ++n) bringChick(n);
    rest = listenUntil(h, [&] { return ran("next1"); });
    ASSERT_TRUE(rest.came);
    auto times = [&](const char* sound) {
        return std::count_if(h.audio.played.begin(), h.audio.played.end(),
                             [&](const std::string& p) { return soundName(p) == sound; });
    };
    EXPECT_EQ(times("eggcrack"), 1);
    EXPECT_EQ(times("peep"), 1);
}

}  // namespace
}  // namespace dy::test
