// The grown-ups' check in front of the store page and the privacy options, through the
// pointer as the game gets it: what gets a grown-up through, what never gets a child
// through, the lock-out and its picture, and the ways back.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "ads/ad_run_state.h"
#include "ads/vask_ad_handler.h"
#include "game/parental_gate.h"
#include "game/scene_list.h"
#include "runtime/sprite.h"
#include "support/harness.h"

namespace dy::test {
namespace {

using Rules = ParentalGateRules;
constexpr double kPress = ParentalGate::pressSeconds + 0.1;

class ParentalGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.load(kMainMenu);
        h.run(7.5);  // the entrance is over and the buttons are armed
        ASSERT_TRUE(h.armed("rate"));
    }

    ParentalGate* gate() { return ParentalGate::current(h.rt()); }
    const Rules& rules() { return gate()->rules(); }
    // The rate button's tap; the gate builds itself in the frame after.
    void openGate() {
        h.tap("rate");
        h.frame();
        ASSERT_NE(gate(), nullptr);
    }
    Vec2 at(const std::string& name) {
        GameObject* o = h.rt().world.find(name);
        return o ? o->worldTransform().apply({0, 0}) : Vec2{};
    }
    // Finger down on the named thing for `seconds` of game time, then up.
    void press(const std::string& name, double seconds = kPress) {
        Vec2 p = at(name);
        h.down(p.x, p.y);
        h.frame();
        h.run(seconds - 1.0 / 60);
        h.up(p.x, p.y);
        h.frame();
    }
    void answer() {
        for (const std::string& tile : gate()->answerTiles()) press(tile);
    }
    // Every digit one off: wrong in every place.
    void answerWrong() {
        std::vector<std::string> tiles;
        for (int d : rules().question()) tiles.push_back(ParentalGate::tileName(rules().tileOf((d + 1) % 10)));
        for (const std::string& tile : tiles) press(tile);
    }
    const std::vector<std::string>& opened() { return h.services.opened; }
    // A child of the named object ("fill", "digit").
    GameObject& part(const std::string& name, const std::string& child) {
        for (ObjectHandle c : h.obj(name).children())
            if (GameObject* o = h.rt().world.get(c); o && o->name() == child) return *o;
        throw std::runtime_error(name + " has no " + child);
    }
    float fillScale(const std::string& tile) { return part(tile, "fill").localScale.x; }
    std::string tileDigit(int k) { return part(ParentalGate::tileName(k), "digit").get<TextMesh>()->text; }
    std::string text(const std::string& name) { return h.obj(name).get<TextMesh>()->text; }
    std::string slotDigit(int i) { return part("GateSlot" + std::to_string(i), "digit").get<TextMesh>()->text; }

    Harness h;
};

TEST_F(ParentalGateTest, AGrownUpWhoReadsTheQuestionGetsThroughAtTheFirstTry) {
    openGate();
    EXPECT_TRUE(opened().empty());
    answer();
    h.frame();
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0].find("/store/apps/details?id="), std::string("https://play.google.com").size());
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(h.armed("rate"));  // back to the menu as it was
    EXPECT_TRUE(h.errors().empty());
}

// Ways of pressing the question's first tile that must enter nothing, through the pointer.
struct Spoiled {
    const char* name;
    std::function<void(Harness&, Vec2 tile)> press;
};
void PrintTo(const Spoiled& c, std::ostream* os) { *os << c.name; }

class SpoiledPointerPresses : public ParentalGateTest, public ::testing::WithParamInterface<Spoiled> {};

TEST_P(SpoiledPointerPresses, EnterNoDigit) {
    openGate();
    GetParam().press(h, at(gate()->answerTiles()[0]));
    h.run(1);
    EXPECT_TRUE(rules().entered().empty());
    EXPECT_EQ(slotDigit(0), "");
    press(gate()->answerTiles()[0]);  // and the gate still takes a real press after it
    EXPECT_EQ(rules().entered().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, SpoiledPointerPresses,
    ::testing::Values(Spoiled{"lifted_too_soon",
                              [](Harness& h, Vec2 p) {
                                  h.down(p.x, p.y);
                                  h.run(ParentalGate::pressSeconds - 0.05);
                                  h.up(p.x, p.y);
                                  h.frame();
                              }},
                      Spoiled{"slid_off_and_back_while_held",
                              [](Harness& h, Vec2 p) {
                                  h.down(p.x, p.y);
                                  h.frame();
                                  h.move(p.x + 0.7f, p.y);
                                  h.frame();
                                  h.move(p.x, p.y);
                                  h.run(2);
                                  h.up(p.x, p.y);
                                  h.frame();
                              }},
                      Spoiled{"second_finger_on_it_while_one_rests_on_the_board",
                              [](Harness& h, Vec2 p) {
                                  h.down(0, 2.0f);
                                  h.run(0.5);
                                  h.down(p.x, p.y);
                                  h.run(2);
                                  h.up(p.x, p.y);
                                  h.frame();
                              }},
                      Spoiled{"second_finger_joins_the_press",
                              [](Harness& h, Vec2 p) {
                                  h.down(p.x, p.y);
                                  h.run(0.1);
                                  h.down(0, 2.0f);
                                  h.run(2);
                                  h.up(0, 2.0f);
                                  h.frame();
                              }},
                      Spoiled{"lifted_and_pressed_again_within_a_frame",
                              [](Harness& h, Vec2 p) {
                                  h.down(p.x, p.y);
                                  h.run(0.1);
                                  h.up(p.x, p.y);
                                  h.down(p.x, p.y);
                                  h.run(2);
                                  h.up(p.x, p.y);
                                  h.frame();
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParentalGateTest, EveryTileAnswersAPressTheSameWay) {
    openGate();
    std::string right = gate()->answerTiles()[0];
    std::string wrong = ParentalGate::tileName(rules().tileOf((rules().question()[0] + 1) % 10));
    std::string words = text("GateWords");
    // Half a press on each: the same ring on both, gone when the finger lifts.
    std::vector<float> rings;
    for (const std::string& tile : {right, wrong}) {
        Vec2 p = at(tile);
        h.down(p.x, p.y);
        h.frame();
        h.run(ParentalGate::pressSeconds / 2);
        rings.push_back(fillScale(tile));
        h.up(p.x, p.y);
        h.frame();
        EXPECT_EQ(fillScale(tile), 0.f) << tile;
    }
    EXPECT_GT(rings[0], 0.3f);
    EXPECT_FLOAT_EQ(rings[0], rings[1]);
    // Whole presses: each puts its digit in the next slot, and nothing else changes.
    press(right);
    press(wrong);
    EXPECT_EQ(slotDigit(0), std::to_string(rules().question()[0]));
    EXPECT_EQ(slotDigit(1), std::to_string((rules().question()[0] + 1) % 10));
    EXPECT_EQ(text("GateWords"), words);
    EXPECT_EQ(rules().failedQuestions(), 0);
}

TEST_F(ParentalGateTest, AWrongAnswerAsksANewQuestionOnShuffledTiles) {
    openGate();
    std::string words = text("GateWords");
    std::vector<std::string> digits;
    for (int k = 0; k < Rules::kTiles; ++k) digits.push_back(tileDigit(k));
    answerWrong();
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(rules().failedQuestions(), 1);
    EXPECT_NE(text("GateWords"), words);
    std::vector<std::string> now;
    for (int k = 0; k < Rules::kTiles; ++k) now.push_back(tileDigit(k));
    EXPECT_NE(now, digits);
    for (int i = 0; i < Rules::kDigits; ++i) EXPECT_EQ(slotDigit(i), "");
    answer();
    h.frame();
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(ParentalGateTest, ThreeWrongAnswersLockTheGateBehindAPadlockThatHoldsWhenItIsOpenedAgain) {
    openGate();
    for (int i = 0; i < Rules::kFailsBeforeLock; ++i) answerWrong();
    h.frame();
    ASSERT_TRUE(gate()->showingLock());
    EXPECT_EQ(h.rt().world.find(ParentalGate::tileName(0)), nullptr);  // no tile to press
    ASSERT_NE(h.rt().world.find("GatePadlock"), nullptr);
    // The shackle comes down: the padlock closes.
    float shackleOpen = h.obj("GateShackle").localPosition.y;
    h.run(1);
    float shackleShut = h.obj("GateShackle").localPosition.y;
    EXPECT_LT(shackleShut, shackleOpen - 0.2f);
    // The clock fills as the minute goes by.
    auto clockParts = [&] {
        int n = 0;
        for (int i = 0; i < 12; ++i) n += h.rt().world.find("GateClockPart" + std::to_string(i)) != nullptr;
        return n;
    };
    int early = clockParts();
    h.run(20);
    EXPECT_GE(clockParts(), early + 3);
    // Closed and opened again, even after the menu has been loaded again, it is still locked.
    h.tap("GateBack");
    h.frame();
    ASSERT_EQ(gate(), nullptr);
    h.load(kMainMenu);
    h.run(7.5);
    openGate();
    EXPECT_TRUE(gate()->showingLock());
    EXPECT_GT(h.obj("GateShackle").localPosition.y, shackleShut + 0.3f);  // open, and it closes again
    h.run(1);
    EXPECT_EQ(h.obj("GateShackle").localPosition.y, shackleShut);
    // Presses where the tiles were do nothing.
    press("GatePadlock", 1);
    press("GateClock", 1);
    EXPECT_TRUE(gate()->rules().entered().empty());
    // Once the minute is over the padlock opens and a question comes; its answer passes.
    double ends = gate()->rules().lockEnds();
    EXPECT_GT(ends - h.rt().realTime(), 10);
    while (h.rt().realTime() < ends - 0.1) h.frame();
    EXPECT_TRUE(gate()->showingLock());
    h.run(1.5);
    ASSERT_FALSE(gate()->showingLock());
    answer();
    h.frame();
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(ParentalGateTest, TheBackKeyClosesItAndGoesNoFurther) {
    openGate();
    h.back();
    h.frame();
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(h.armed("rate"));
    h.run(1.6);
    EXPECT_NEAR(h.obj("pop").position().x, 10.6f, 1e-3f);  // the quit dialog did not come
    EXPECT_TRUE(opened().empty());
}

// Stands for a scene that takes the Back key again once the gate has given the screen back.
class BackListener : public Component {
    DY_COMPONENT(BackListener)
public:
    const bool* listening = nullptr;
    int heard = 0;
    void update() override { heard += *listening && rt().backReleased(); }
    bool wantsUpdate() const override { return true; }
};

// Whichever comes first in a frame, the gate or what lies behind it, the Back release that
// closes the gate is not seen there as well.
TEST_F(ParentalGateTest, TheBackReleaseThatClosesItReachesNothingBehindItThatFrame) {
    bool listening = false;
    ParentalGate::open(h.rt(), {}, [&] { listening = true; });
    h.frame();
    ASSERT_NE(gate(), nullptr);
    uint32_t gateSlot = gate()->gameObject().handle().index;
    GameObject* before = h.rt().world.find("mainmenu");
    ASSERT_LT(before->handle().index, gateSlot);
    GameObject* after = nullptr;
    while (!after || after->handle().index < gateSlot) after = h.rt().world.create("listener");
    std::vector<BackListener*> listeners{before->add<BackListener>(), after->add<BackListener>()};
    for (BackListener* l : listeners) l->listening = &listening;
    h.frame();
    h.back();
    h.frame();
    ASSERT_EQ(gate(), nullptr);
    ASSERT_TRUE(listening);
    for (BackListener* l : listeners) EXPECT_EQ(l->heard, 0);
    h.back();
    h.frame();
    for (BackListener* l : listeners) EXPECT_EQ(l->heard, 1);  // the next one is theirs
}

TEST_F(ParentalGateTest, TheBackButtonClosesItAndTheMenuIsAsItWas) {
    openGate();
    EXPECT_FALSE(h.armed("rate"));
    // Screen-space art is drawn above the gate, so the privacy button must be gone, not just dead.
    EXPECT_EQ(h.rt().world.find("PrivacyPolicies"), nullptr);
    h.tap("GateBack");
    h.frame();
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(h.armed("rate"));
    EXPECT_TRUE(h.rt().world.find("PrivacyPolicies")->get<UIButton>()->interactable);
}

TEST_F(ParentalGateTest, ThousandRandomPressesNeverGetThroughNorReachTheMenu) {
    std::mt19937 random(20261223);
    std::uniform_real_distribution<float> x(-4.8f, 4.8f), y(-2.7f, 2.7f);
    std::uniform_int_distribution<int> frames(1, 40);  // up to two thirds of a second
    int opens = 0, backs = 0, failed = 0;
    openGate();
    for (int i = 0; i < 1000; ++i) {
        if (!gate()) {
            ++backs;  // the monkey found the back button: the menu is under its fingers again
            h.rt().callStep("mainmenu", "rate");
            h.frame();
            h.frame();
            ++opens;
            ASSERT_NE(gate(), nullptr);
        }
        float px = x(random), py = y(random);
        h.down(px, py);
        h.frame();
        for (int f = frames(random); f > 1; --f) h.frame();
        h.up(px, py);
        h.frame();
        ASSERT_TRUE(opened().empty()) << "passed after " << i + 1 << " presses";
        ASSERT_EQ(h.rt().sceneNumber(), kMainMenu) << "a tap reached the menu under the gate";
        if (gate()) failed = gate()->rules().failedQuestions();
    }
    EXPECT_EQ(opens, backs);
    EXPECT_GT(backs, 0);  // the presses did cover the whole gate, its back button too
    EXPECT_GT(failed, 0);  // and the tiles
}

TEST_F(ParentalGateTest, EverythingToPressLiesWhollyOnScreenWithRoomForAFinger) {
    openGate();
    std::vector<std::string> names{"GateBack"};
    for (int k = 0; k < Rules::kTiles; ++k) names.push_back(ParentalGate::tileName(k));
    struct Box {
        Vec2 c, half;
    };
    std::vector<Box> boxes;
    for (auto& n : names) {
        GameObject* o = h.rt().world.find(n);
        ASSERT_NE(o, nullptr) << n;
        auto* c = o->get<BoxCollider>();
        ASSERT_NE(c, nullptr) << n;
        Vec2 p = at(n);
        EXPECT_GE(c->size.x, 0.8f) << n;
        EXPECT_GE(c->size.y, 0.8f) << n;
        EXPECT_LE(std::abs(p.x) + c->size.x / 2, 4.8f) << n;
        EXPECT_LE(std::abs(p.y) + c->size.y / 2, 2.7f) << n;
        for (const Box& b : boxes)
            EXPECT_TRUE(std::abs(b.c.x - p.x) >= b.half.x + c->size.x / 2 ||
                        std::abs(b.c.y - p.y) >= b.half.y + c->size.y / 2)
                << n << " overlaps another";
        boxes.push_back({p, {c->size.x / 2, c->size.y / 2}});
    }
}

TEST_F(ParentalGateTest, SwitchedOffTheRateButtonOpensTheStorePageAtOnce) {
    ParentalGate::enabled(h.rt()) = false;
    h.tap("rate");
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(opened().size(), 1u);
}

// Stands in for an ad manager whose consent SDK asks for the privacy options.
struct PrivacyAds : AdManagerApi {
    void ShowAppOpenAd() override {}
    void ShowLaunchAppOpenAd() override {}
    bool bigBannerReady() const override { return false; }
    bool CanRequestAds() const override { return true; }
    bool privacyOptionsRequired() const override { return required; }
    void OpenPrivacyOptions() override { ++opened; }
    void showBigBanner() override {}
    void hideBigBanner() override {}
    void showInterstitial() override {}
    void RemoveBanner() override {}
    void setSecondNetworkConsent(bool) override {}
    bool required = true;
    int opened = 0;
};

struct OptionsCase {
    const char* name;
    bool required;
};
void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

class PrivacyOptions : public ParentalGateTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(PrivacyOptions, AreReachedFromThePrivacyPanelBehindTheGateWhereRequired) {
    PrivacyAds ads;
    ads.required = GetParam().required;
    AdRunState::of(h.rt()).manager = &ads;
    h.rt().callStep("mainmenu", "PrivacyPolicy");
    h.frame();
    GameObject* button = h.rt().world.find("PrivacyOptions");
    ASSERT_EQ(button != nullptr, ads.required);
    if (!ads.required) return;
    h.rt().callStep("mainmenu", "PrivacyOptions");
    h.frame();
    h.frame();
    ASSERT_NE(gate(), nullptr);
    EXPECT_EQ(h.rt().world.find("Policy"), nullptr);  // out of the gate's way
    answerWrong();
    EXPECT_EQ(ads.opened, 0);
    answer();
    h.frame();
    EXPECT_EQ(ads.opened, 1);
    EXPECT_NE(h.rt().world.find("Policy"), nullptr);  // back where the parent was
}

INSTANTIATE_TEST_SUITE_P(Consent, PrivacyOptions,
                         ::testing::Values(OptionsCase{"required", true}, OptionsCase{"not_required", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dy::test
