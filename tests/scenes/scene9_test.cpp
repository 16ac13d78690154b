// Scene 9, the last: chicks into the box, the lid, the truck, and the three end buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "components/drag/drag_members.h"
#include "game/parental_gate.h"
#include "game/scene_list.h"
#include "runtime/particle_system.h"
#include "runtime/sound.h"
#include "heard.h"
#include "support/framing.h"
#include "support/gate_answer.h"
#include "support/scene_walk.h"

namespace dy::test {
namespace {

constexpr double kFrame = 1.5 / 60;
// Matched against the log as text, so the odd spacing is part of it and must stay as the game
// writes it.
const char* const kTaken = " Chicks  And Box  Collision  ";

// The cheer for each chick in the box, written out here on its own so that a slip in the
// trigger's table shows.
struct Cheer {
    const char* sound;
    const char* burst;
};
// Indexed by how many chicks are in the box, less one, and not by the chick's own number: if chick
// 6 goes in first, it gets entry 0, coolsound with Hit4.
const std::array<Cheer, 6> kCheers{{{"coolsound", "Hit4"},
                                    {"bestsound", "Hit3"},
                                    {"supersound", "Hit1"},
                                    {"funtasticsound", "Hit2"},
                                    {"awesomesound", "Hit3"},
                                    {"coolsound", "Hit5"}}};
// Each burst named in kCheers has to be listed here too, or bursting() would not see it play.
const std::array<const char*, 5> kBursts{"Hit1", "Hit2", "Hit3", "Hit4", "Hit5"};

class Scene9 : public SceneWalk {
protected:
    Scene9() : SceneWalk("scene9", kScene9) {}

    Vec3 pos(const std::string& name) { return h.obj(name).position(); }
    std::string chick(int n) { return numbered("chick", n); }
    Vec2 grip(const std::string& name) {
        GameObject& o = h.obj(name);
        auto* c = o.get<BoxCollider>();
        return o.worldTransform().apply({c->offset.x, c->offset.y});
    }
    size_t taken() { return h.countOf(kTaken); }
    bool soundPlaying(const std::string& name) { return h.obj(name).get<Sound>()->isPlaying(); }
    // A grown-up reading the gate's question presses its tiles in order.
    void answerTheGate() {
        test::answerTheGate(h);
        h.frame();
    }
    std::vector<std::string> bursting() {
        std::vector<std::string> out;
        for (const char* b : kBursts)
            if (h.obj(b).get<ParticleSystem>()->isPlaying()) out.push_back(b);
        return out;
    }

    // The finger goes down on the object and slides it towards `to` in small steps, until
    // it gets there or `stop` says so; it stays down.
    template <class Stop> void slide(const std::string& name, Vec2 to, Stop stop) {
        Vec2 p = grip(name);
        // The press gets a frame of its own, so the object is grabbed before the first move
        // arrives.
        h.down(p.x, p.y);
        h.frame();
        // `stop` is asked before each step, so the finger goes no further once the awaited thing
        // has happened. A full slide takes 60 frames: a way of 6 units goes 0.1 at a time.
        for (int i = 1; i <= 60 && !stop(); ++i) {
            float t = i / 60.f;
            h.move(p.x + (to.x - p.x) * t, p.y + (to.y - p.y) * t);
            h.frame();
        }
        // Set to the target even when `stop` ended the slide early, so lift() then releases there
        // and not at the last step.
        finger = to;
    }
    // Releases at `finger`. A test that moves the finger by hand must set that field first.
    void lift() {
        h.up(finger.x, finger.y);
        h.frame();
    }
    // Chick n carried to the box's mouth until the box takes it; the finger stays down.
    void intoTheBox(int n) {
        // ASSERT_EQ needs a function returning void and leaves only this helper when it fails; the
        // calling test carries on.
        size_t before = taken();
        slide(chick(n), grip("BoxCollider1"), [&] { return taken() > before; });
        ASSERT_EQ(taken(), before + 1) << chick(n) << " never reached the box";
    }
    void boxAllChicks() {
        waitFor("addDarg1");
        h.frame();
        for (int n = 1; n <= 6; ++n) {
            intoTheBox(n);
            lift();
            // A chick comes to rest in the box about 1.0 s after it is taken, so each has settled
            // before the next is carried.
            h.run(1.1);
        }
    }
    void closeTheLid() {
        boxAllChicks();
        waitFor("ClosedTrue");
        h.tap("closed");
        ASSERT_TRUE(ran("ClosedButton"));
    }
    void truckParked() {
        closeTheLid();
        waitFor("addDrag2");
        h.frame();
    }
    Vec2 finger{};
};

TEST_F(Scene9, TheWholeChainRunsInOrderAndOnTime) {
    for (const char* b : {"replay", "home", "rateUs"}) {
        EXPECT_FALSE(h.obj(b).get<TapButton>()->enabled) << b;
        EXPECT_TRUE(h.obj(b).get<BoxCollider>()->enabled) << b;  // only the tap buttons are off
    }
    EXPECT_FALSE(h.armed("closed"));
    EXPECT_FALSE(h.obj("box1").get<BoxCollider>()->enabled);
    EXPECT_TRUE(soundPlaying("ducksound"));

    waitFor("feed");
    EXPECT_NEAR(at("CameraMove1"), 1.0, kFrame);
    EXPECT_NEAR(at("feed"), 3.7, kFrame);  // the pan waits 0.7 s and lasts 2 s
    EXPECT_NEAR(pos("Main Camera").x, -3.77f, 1e-4);
    h.run(0.45);  // the heads dip towards the seed and the seed shrinks
    for (int n = 1; n <= 6; ++n) {
        EXPECT_LT(h.obj(numbered("ch", n)).localEuler.z, -10.f) << n;
        EXPECT_LT(h.obj(numbered("seed", n)).localScale.x, 1.f) << n;
    }
    boxAllChicks();
    EXPECT_NEAR(at("addDarg1") - at("feed"), 1.0, kFrame);
    ASSERT_TRUE(ran("CameraMove2"));
    EXPECT_EQ(GameManager::Instance(h.rt()).LeftCount, 0);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(h.obj(chick(n)).parent(), &h.obj("box1")) << n;

    waitFor("ClosedTrue");
    EXPECT_NEAR(at("ClosedTrue") - at("CameraMove2"), 2.7, kFrame);
    EXPECT_NEAR(pos("Main Camera").x, 2.f, 1e-4);
    EXPECT_FALSE(soundPlaying("ducksound"));
    EXPECT_EQ(h.alpha("Arrow10"), 1.f);
    EXPECT_TRUE(h.armed("closed"));
    EXPECT_TRUE(cutOffParts(h.rt(), h.obj("box1")).empty());
    h.tap("closed");
    EXPECT_EQ(h.alpha("Arrow10"), 0.f);
    EXPECT_FALSE(h.armed("closed"));
    EXPECT_EQ(h.alpha("closed"), 1.f);
    EXPECT_EQ(h.alpha("box1"), 0.f);
    EXPECT_EQ(h.alpha("box1f"), 0.f);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(h.alpha(chick(n)), 0.f) << n;
    EXPECT_TRUE(h.obj("box1").get<BoxCollider>()->enabled);

    // The truck backs in at 5 units a second, its wheels turning, and stops at the box.
    waitFor("TruckIn");
    EXPECT_NEAR(at("TruckIn") - at("ClosedButton"), 0.5, kFrame);
    float startX = pos("truck").x;
    EXPECT_TRUE(soundPlaying("trucksound"));
    h.run(0.4);
    EXPECT_NEAR(pos("truck").x, startX - 5 * 0.4f, 5 * kFrame);
    EXPECT_NEAR(h.obj("tyre1").localEuler.z, 360 * 0.4f, 360 * kFrame);
    waitFor("TruckStop");
    EXPECT_NEAR(at("TruckStop") - at("TruckIn"), (startX - 6.4f) / 5, kFrame);
    EXPECT_NEAR(pos("truck").x, 6.4f, 1e-4);
    EXPECT_NEAR(pos("truck").y, -1.1427f, 1e-4);
    EXPECT_FALSE(soundPlaying("trucksound"));
    float tyre = h.obj("tyre2").localEuler.z;
    h.run(0.3);
    EXPECT_EQ(h.obj("tyre2").localEuler.z, tyre);  // the wheels stand still

    waitFor("addDrag2");
    EXPECT_NEAR(at("addDrag2") - at("TruckStop"), 0.5, kFrame);
    EXPECT_EQ(h.alpha("Arrow7"), 1.f);
    slide("box1", {6, -0.7f}, [&] { return ran("BoxMoveIn"); });
    ASSERT_TRUE(ran("BoxMoveIn"));
    lift();
    waitFor("TruckOut");
    EXPECT_NEAR(at("TruckOut") - at("BoxMoveIn"), 1.0, kFrame);
    EXPECT_EQ(h.obj("box1").parent(), &h.obj("truck"));
    EXPECT_NEAR(pos("box1").x, 5.46f, 1e-4);
    EXPECT_NEAR(pos("box1").y, -0.718f, 1e-4);
    waitFor("TruckStop2");
    EXPECT_NEAR(at("TruckStop2") - at("TruckOut"), (15.45f - 6.4f) / 5, kFrame);
    EXPECT_NEAR(pos("truck").x, 15.45f, 1e-4);
    EXPECT_NEAR(pos("box1").x, 15.45f - 6.4f + 5.46f, 1e-3);  // it rode along
    EXPECT_FALSE(anyPartInView(h.rt(), h.obj("truck")));

    waitFor("ssf");
    EXPECT_NEAR(at("Step20") - at("TruckStop2"), 0.5, kFrame);
    EXPECT_EQ(h.countOf(" Next Button Comes in the scene 9 ... Last "), 1u);
    EXPECT_NEAR(at("next11") - at("Step20"), 1.0, kFrame);
    EXPECT_NEAR(at("move2") - at("next11"), 1.0, kFrame);
    EXPECT_NEAR(at("move3") - at("move2"), 1.0, kFrame);
    EXPECT_NEAR(at("ssf") - at("move3"), 1.0, kFrame);
    struct Place {
        const char* name;
        float x, y;
    };
    for (const Place& p : {Place{"replay", 5.75f, -2.2024f}, Place{"home", 4.7079f, -0.626f}, Place{"rateUs", 3.77f, -2.2024f}}) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(pos(p.name).x, p.x, 1e-4);
        EXPECT_NEAR(pos(p.name).y, p.y, 1e-4);
        EXPECT_TRUE(h.armed(p.name));
    }
    // While they pulse and spin they stay wholly in view: each round picture fits in a
    // circle of 0.43 units (at scale 1), and its tap area stays big enough.
    Vec2 cam = h.rt().view().camera;
    for (int i = 0; i < 60 * 4; ++i) {
        h.frame();
        for (const char* b : {"replay", "home", "rateUs"}) {
            SCOPED_TRACE(b);
            float r = 0.43f * h.obj(b).localScale.x;
            Vec3 c = pos(b);
            EXPECT_GE(c.y - r, cam.y - 2.7f);
            EXPECT_LE(c.y + r, cam.y + 2.7f);
            EXPECT_GE(c.x - r, cam.x - 4.8f);
            EXPECT_LE(c.x + r, cam.x + 4.8f);
            EXPECT_GE(tapArea(h.obj(b)).x, 0.8f);
        }
    }
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

TEST_F(Scene9, AChickLetGoOutsideTheBoxGoesHomeAndItsArrowShowsAgain) {
    waitFor("addDarg1");
    h.frame();
    Vec3 home = pos("chick3");
    int order = h.obj("chick3").get<Sprite>()->order;
    slide("chick3", {-2.3f, 1.2f}, [] { return false; });
    EXPECT_EQ(h.obj("chick3").get<Sprite>()->order, 200);
    EXPECT_EQ(h.alpha("Arrow3"), 0.f);
    EXPECT_EQ(h.alpha("Arrow"), 1.f);
    EXPECT_NEAR(pos("Arrow").x, pos("box1").x, 1e-4);
    EXPECT_EQ(GameManager::Instance(h.rt()).DragNum, 3);
    lift();
    EXPECT_EQ(taken(), 0u);
    EXPECT_EQ(pos("chick3"), home);
    EXPECT_EQ(h.obj("chick3").get<Sprite>()->order, order);
    EXPECT_EQ(h.alpha("Arrow3"), 1.f);
    EXPECT_EQ(h.alpha("Arrow"), 0.f);
    EXPECT_NE(h.obj("chick3").get<s9_Drag1>(), nullptr);
    EXPECT_EQ(h.countOf(" Up Pos "), 1u);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene9, AChickIsTakenWhileTheFingerIsDownAndDropsIntoTheBox) {
    waitFor("addDarg1");
    h.frame();
    intoTheBox(4);
    // The moment the box took the chick; the hang and the drop below are timed from it.
    double t = h.timeOf(kTaken);
    GameObject& c = h.obj("chick4");
    Vec3 box = h.obj("box1").localPosition;
    // Not yet a child of the box, though all six are by the time the camera pans away.
    EXPECT_EQ(c.parent(), nullptr);
    EXPECT_EQ(c.tag(), "Untagged");
    EXPECT_FALSE(c.get<BoxCollider>()->enabled);
    EXPECT_EQ(c.get<s9_Drag1>(), nullptr);
    EXPECT_EQ(c.get<Sprite>()->order, 12);
    EXPECT_NEAR(c.localEuler.z, -30.f, 1e-4);
    EXPECT_EQ(h.alpha("Arrow"), 0.f);
    // It hangs over the box for 0.3 s; the finger, still moving, no longer has it.
    h.move(-6, 1);
    h.frame();
    EXPECT_NEAR(pos("chick4").x, box.x + 0.25f, 1e-4);
    EXPECT_NEAR(pos("chick4").y, box.y + 1.5f, 1e-4);
    h.runUntil(t + 1.0 + kFrame);
    finger = {-6, 1};
    lift();
    // From the hanging place it has moved 0.25 to the left and 1.2 down, from 1.5 to 0.3 above the
    // box's own point.
    EXPECT_NEAR(pos("chick4").x, box.x, 1e-4);
    EXPECT_NEAR(pos("chick4").y, box.y + 0.3f, 1e-4);
    EXPECT_EQ(h.countOf(" Up Pos "), 0u);  // the release sent nothing home
    EXPECT_EQ(h.alpha("Arrow4"), 0.f);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene9, EachChickCheersOnceByItsCountAndTheSixthPansToTheBox) {
    waitFor("addDarg1");
    h.frame();
    const int order[] = {6, 2, 5, 1, 3, 4};  // any order: the cheer follows the count
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        size_t before = h.audio.played.size();
        intoTheBox(order[k - 1]);
        std::vector<std::string> sounds(h.audio.played.begin() + static_cast<long>(before), h.audio.played.end());
        ASSERT_EQ(sounds.size(), 2u);  // the grab's click, then the cheer
        EXPECT_NE(sounds[1].find(std::string("/") + kCheers[k - 1].sound + ".mp3"), std::string::npos) << sounds[1];
        EXPECT_EQ(bursting(), std::vector<std::string>{kCheers[k - 1].burst});
        EXPECT_EQ(GameManager::Instance(h.rt()).DragNum, order[k - 1]);
        EXPECT_EQ(ran("CameraMove2"), k == 6);
        EXPECT_EQ(GameManager::Instance(h.rt()).LeftCount, k == 6 ? 0 : k);
        lift();
        h.run(1.6);
    }
    EXPECT_EQ(taken(), 6u);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene9, TheBoxCannotBeTakenBeforeTheLidIsShut) {
    boxAllChicks();
    waitFor("ClosedTrue");
    Vec3 home = pos("box1");
    // The box's collider is still off, so the press finds nothing to hold. grip() reads only its
    // offset, which works all the same.
    slide("box1", {5, -0.7f}, [] { return false; });
    lift();
    EXPECT_EQ(pos("box1"), home);
    EXPECT_FALSE(ran("BoxMoveIn"));
    EXPECT_EQ(h.obj("box1").get<s9_Drag2>(), nullptr);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(Scene9, TheBoxIsHandedOverTheMomentItEntersTheTruckZoneAndNotOnItsBound) {
    truckParked();
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // where the box's own point goes, leg by leg
        bool taken;
    };
    // The zone's bottom bound lies under the picture, where no finger reaches.
    const Case cases[] = {
        {"on the left bound", {{2.04f, -0.7f}}, false},
        {"along the top bound", {{1.5f, 1.97f}, {3, 1.97f}}, false},
        {"short of it", {{1.5f, -0.7f}}, false},
        {"just inside", {{2.06f, -0.7f}}, true},
    };
    Vec3 home = pos("box1");
    // The case that is taken must stay last: the box does not come back from the truck, so the
    // loop ends there. The others put it back home for the next round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held by its own point, so the box stands exactly where the finger is.
        h.down(home.x, home.y);
        h.frame();
        Vec2 from{home.x, home.y};
        // The top bound takes two legs: first up to its height while still left of the zone, then
        // along it. A single straight line could cut through the zone and hand the box over on the
        // way.
        for (Vec2 to : c.path) {
            for (int i = 1; i <= 30; ++i) {
                float t = i / 30.f;
                // The last step uses the target itself. Worked out as from + (to - from) * 1 it
                // could be off by a rounding error, enough to fall on the wrong side of the bound
                // being tested.
                h.move(i == 30 ? to.x : from.x + (to.x - from.x) * t, i == 30 ? to.y : from.y + (to.y - from.y) * t);
                h.frame();
            }
            from = to;
        }
        finger = from;
        EXPECT_EQ(h.alpha("Arrow7"), 0.f);
        EXPECT_EQ(ran("BoxMoveIn"), c.taken);
        if (c.taken) {
            EXPECT_EQ(h.countOf("Chick  debug"), 1u);
            EXPECT_EQ(h.obj("box1").get<Sprite>()->order, 8);
            EXPECT_EQ(h.alpha("Arrow"), 0.f);
            lift();
            h.run(0.5);
            // The finger let go at 2.06, so the box has gone at least 0.51 further by itself.
            EXPECT_GT(pos("box1").x, 2.57f);  // on its way onto the bed, not back home
            break;
        }
        EXPECT_EQ(pos("box1").x, from.x);
        EXPECT_EQ(h.alpha("Arrow"), 1.f);
        lift();
        EXPECT_EQ(pos("box1"), home);
        EXPECT_EQ(h.alpha("Arrow7"), 1.f);
        EXPECT_EQ(h.alpha("Arrow"), 0.f);
    }
    EXPECT_TRUE(ran("BoxMoveIn"));
    EXPECT_TRUE(h.errors().empty());
}

// The end: the chicks peep from the truck as it drives off, and once it has gone a duck
// family hops in the empty field under confetti and a cheer, clear of the end buttons.
TEST_F(Scene9, TheEmptyFieldFillsWithAHoppingFamilyClearOfTheEndButtons) {
    const std::array<const char*, 4> ducks{"endDuck1", "endDuck2", "endDuck3", "endDuck4"};
    const std::array<const char*, 3> buttons{"replay", "home", "rateUs"};
    GameObject* family = h.rt().world.findAny("endFamily");
    ASSERT_NE(family, nullptr);
    EXPECT_FALSE(family->activeInHierarchy());
    truckParked();
    EXPECT_FALSE(family->activeInHierarchy());  // the field is still busy
    slide("box1", {6, -0.7f}, [&] { return ran("BoxMoveIn"); });
    lift();

    Heard off = listenUntil(h, [&] { return ran("TruckOut"); });
    ASSERT_TRUE(off.came);
    EXPECT_TRUE(off.heardThen("peep"));
    EXPECT_FALSE(off.heardBefore("peep"));
    size_t fromDeparture = h.audio.played.size();
    Heard gone = listenUntil(h, [&] { return ran("Step20"); });
    ASSERT_TRUE(gone.came);
    long peeps = std::count_if(h.audio.played.begin() + static_cast<long>(fromDeparture), h.audio.played.end(),
                               [](const std::string& s) { return soundName(s) == "peep"; });
    EXPECT_EQ(peeps, 1) << "a second peep down the road";
    EXPECT_TRUE(gone.heardThen("wellsound"));
    EXPECT_FALSE(gone.heardBefore("wellsound"));
    for (const std::string& v : gone.voices)
        if (v != "wellsound") ADD_FAILURE() << "the cheer falls under " << v;
    EXPECT_FALSE(anyPartInView(h.rt(), h.obj("truck")));  // the family comes to an empty field
    EXPECT_TRUE(family->activeInHierarchy());
    EXPECT_TRUE(h.obj("Confetti").get<ParticleSystem>()->isPlaying());

    // Every duck is wholly in view and hops, each in its own time; none takes a touch.
    std::array<float, 4> low{}, high{};
    for (size_t i = 0; i < ducks.size(); ++i) low[i] = high[i] = pos(ducks[i]).y;
    bool inStep = true;
    for (int f = 0; f < 90; ++f) {
        h.frame();
        for (size_t i = 0; i < ducks.size(); ++i) {
            SCOPED_TRACE(ducks[i]);
            float y = pos(ducks[i]).y;
            low[i] = std::min(low[i], y);
            high[i] = std::max(high[i], y);
        }
        for (const std::string& cut : cutOffParts(h.rt(), *family)) ADD_FAILURE() << cut;
        inStep = inStep && std::abs((pos(ducks[1]).y - low[1]) - (pos(ducks[2]).y - low[2])) < 1e-4f;
    }
    for (size_t i = 0; i < ducks.size(); ++i) EXPECT_GT(high[i] - low[i], 0.05f) << ducks[i];
    EXPECT_FALSE(inStep) << "the ducklings hop as one";
    auto noTouch = [&](auto& self, const GameObject& o) -> void {
        EXPECT_EQ(o.get<BoxCollider>(), nullptr) << o.name();
        EXPECT_EQ(o.get<TapButton>(), nullptr) << o.name();
        for (ObjectHandle c : o.children())
            if (const GameObject* g = h.rt().world.get(c)) self(self, *g);
    };
    noTouch(noTouch, *family);

    // The buttons arrive and arm with nothing of the celebration over them.
    waitFor("ssf");
    for (int f = 0; f < 60 * 3; ++f) {
        h.frame();
        for (const char* b : buttons) {
            SCOPED_TRACE(b);
            ASSERT_TRUE(h.armed(b));
            Box2 art = shownBox(h.rt(), h.obj(b));
            EXPECT_FALSE(overlap(shownBox(h.rt(), *family), art));
            Hidden hid = hiddenBy(h.rt(), h.obj(b), art);
            EXPECT_EQ(hid.share, 0.f) << (hid.by.empty() ? "" : hid.by.front());
        }
    }
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

struct EndTap {
    const char* button;
    int scene;  // where the tap leads; -1: it stays
};
// Found by GoogleTest through the argument's type; it makes a failure show the button's name
// instead of the raw bytes of the struct.
void PrintTo(const EndTap& c, std::ostream* os) { *os << c.button; }

// Scene9 is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class Scene9End : public Scene9, public ::testing::WithParamInterface<EndTap> {};

TEST_P(Scene9End, TapsCountOnlyOnceAllThreeHaveArrived) {
    const EndTap& e = GetParam();
    truckParked();
    slide("box1", {6, -0.7f}, [&] { return ran("BoxMoveIn"); });
    lift();
    waitFor("move3");
    for (const char* b : {"replay", "home", "rateUs"}) h.tap(b);  // still on their way
    EXPECT_EQ(h.rt().sceneNumber(), kScene9);
    EXPECT_TRUE(h.services.opened.empty());
    waitFor("ssf");
    h.frame();
    h.tap(e.button);
    if (e.scene < 0) {
        // A grown-up's check first; the other end buttons lie under it and take no tap.
        EXPECT_TRUE(h.services.opened.empty());
        h.frame();
        ParentalGate* gate = ParentalGate::current(h.rt());
        ASSERT_NE(gate, nullptr);
        h.tap("replay");
        EXPECT_EQ(h.rt().sceneNumber(), kScene9);
        answerTheGate();
        ASSERT_EQ(h.services.opened.size(), 1u);
        EXPECT_EQ(h.services.opened[0], "https://play.google.com/store/apps/details?id=com.duckyard.game");
        h.run(1);
        EXPECT_EQ(h.rt().sceneNumber(), kScene9);
    } else {
        EXPECT_EQ(GameManager::Instance(h.rt()).sceneNumber, e.scene);
        EXPECT_EQ(h.rt().sceneNumber(), kLoadingScreen);
        h.run(4.2);
        EXPECT_EQ(h.rt().sceneNumber(), e.scene);
        EXPECT_TRUE(h.services.opened.empty());
    }
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// A child who opened the rate gate cannot go home through it; Back closes it, and home
// works again.
TEST_F(Scene9, TheRateGateHoldsTheEndButtonsUntilBackClosesIt) {
    truckParked();
    slide("box1", {6, -0.7f}, [&] { return ran("BoxMoveIn"); });
    lift();
    waitFor("ssf");
    h.frame();
    h.tap("rateUs");
    h.frame();
    ASSERT_NE(ParentalGate::current(h.rt()), nullptr);
    const int bound = GameManager::Instance(h.rt()).sceneNumber;
    h.tap("home");
    h.run(0.5);
    EXPECT_EQ(h.rt().sceneNumber(), kScene9);
    EXPECT_EQ(GameManager::Instance(h.rt()).sceneNumber, bound);
    h.back();
    h.frame();
    EXPECT_EQ(ParentalGate::current(h.rt()), nullptr);
    EXPECT_EQ(h.rt().sceneNumber(), kScene9);
    EXPECT_TRUE(h.services.opened.empty());
    h.tap("home");
    EXPECT_EQ(GameManager::Instance(h.rt()).sceneNumber, kMainMenu);
    EXPECT_EQ(h.rt().sceneNumber(), kLoadingScreen);
    EXPECT_TRUE(h.errors().empty());
}

// The button names become part of the test names, so they must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Buttons, Scene9End,
                         ::testing::Values(EndTap{"replay", kScene1}, EndTap{"home", kMainMenu}, EndTap{"rateUs", -1}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace dy::test
