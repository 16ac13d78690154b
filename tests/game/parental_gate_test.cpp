// The grown-ups' check in front of the store page and the privacy options: what gets a
// grown-up through, what never gets a child through, and the way back.
#include <gtest/gtest.h>

#include <random>

#include "ads/vask_ad_handler.h"
#include "game/parental_gate.h"
#include "game/scene_list.h"
#include "runtime/sprite.h"
#include "support/harness.h"

namespace dy::test {
namespace {

class ParentalGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ParentalGate::enabled = true;
        h.load(kMainMenu);
        h.run(7.5);  // the entrance is over and the buttons are armed
        ASSERT_TRUE(h.armed("rate"));
    }
    void TearDown() override { ParentalGate::enabled = true; }

    ParentalGate* gate() { return ParentalGate::current(h.rt()); }
    // The rate button's tap; the gate builds itself in the frame after.
    void openGate() {
        h.tap("rate");
        h.frame();
    }
    Vec2 at(const std::string& name) {
        GameObject* o = h.rt().world.find(name);
        return o ? o->worldTransform().apply({0, 0}) : Vec2{};
    }
    // Presses the key for `seconds` of game time, then lets go.
    void hold(int key, double seconds) {
        Vec2 p = at(gate()->keyName(key));
        h.down(p.x, p.y);
        h.frame();
        h.run(seconds - 1.0 / 60);
        h.up(p.x, p.y);
        h.frame();
    }
    int wrongKey() { return (gate()->answer() + 1) % ParentalGate::kKeys; }
    const std::vector<std::string>& opened() { return h.services.opened; }

    Harness h;
};

struct HoldCase {
    const char* name;
    bool rightKey;
    double seconds;
    bool passes;
};

class GateHolds : public ParentalGateTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(GateHolds, OnlyTheNamedNumberHeldLongEnoughOpensTheStorePage) {
    const HoldCase& c = GetParam();
    openGate();
    ASSERT_NE(gate(), nullptr);
    EXPECT_TRUE(opened().empty());
    hold(c.rightKey ? gate()->answer() : wrongKey(), c.seconds);
    h.frame();
    EXPECT_EQ(opened().size(), c.passes ? 1u : 0u);
    EXPECT_EQ(gate() == nullptr, c.passes);
    if (c.passes) {
        EXPECT_EQ(opened()[0].find("/store/apps/details?id="), std::string("https://play.google.com").size());
        EXPECT_TRUE(h.armed("rate"));  // back to the menu as it was
    }
}

INSTANTIATE_TEST_SUITE_P(Holds, GateHolds,
                         ::testing::Values(HoldCase{"right_number_three_seconds", true, 3.1, true},
                                           HoldCase{"right_number_let_go_too_soon", true, 2.8, false},
                                           HoldCase{"wrong_number_held_long", false, 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParentalGateTest, LettingGoStartsTheCountAgain) {
    openGate();
    hold(gate()->answer(), 2);
    hold(gate()->answer(), 2);
    EXPECT_TRUE(opened().empty());
    hold(gate()->answer(), 3.1);
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(ParentalGateTest, ThousandRandomTapsAndShortPressesNeverGetThrough) {
    std::mt19937 random(20261223);
    std::uniform_real_distribution<float> x(-4.8f, 4.8f), y(-2.7f, 2.7f);
    std::uniform_int_distribution<int> frames(1, 40);  // up to two thirds of a second
    int opens = 0, backs = 0;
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
        ASSERT_TRUE(opened().empty()) << "passed after " << i + 1 << " taps";
        ASSERT_EQ(h.rt().sceneNumber(), kMainMenu) << "a tap reached the menu under the gate";
    }
    EXPECT_EQ(opens, backs);
    EXPECT_GT(backs, 0);  // the taps did cover the whole gate, its back button too
}

TEST_F(ParentalGateTest, TheBackButtonClosesItAndTheMenuIsAsItWas) {
    openGate();
    ASSERT_NE(gate(), nullptr);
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

TEST_F(ParentalGateTest, EverythingToPressLiesWhollyOnScreenWithRoomForAFinger) {
    openGate();
    std::vector<std::string> names{"GateBack"};
    for (int k = 0; k < ParentalGate::kKeys; ++k) names.push_back(gate()->keyName(k));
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
    }
}

TEST_F(ParentalGateTest, SwitchedOffTheRateButtonOpensTheStorePageAtOnce) {
    ParentalGate::enabled = false;
    h.tap("rate");
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(opened().size(), 1u);
}

// Stands in for an ad manager whose consent SDK asks for the privacy options.
struct PrivacyAds : AdManagerApi {
    void ShowAppOpenAd() override {}
    void ShowLaunchAppOpenAd() override {}
    bool bigBannerReady() const override { return false; }
    bool startUpUnderWay() const override { return false; }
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

class PrivacyOptions : public ParentalGateTest, public ::testing::WithParamInterface<OptionsCase> {
protected:
    void TearDown() override {
        AdManagerApi::instance = nullptr;
        ParentalGateTest::TearDown();
    }
};

TEST_P(PrivacyOptions, AreReachedFromThePrivacyPanelBehindTheGateWhereRequired) {
    PrivacyAds ads;
    ads.required = GetParam().required;
    AdManagerApi::instance = &ads;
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
    hold(wrongKey(), 4);
    EXPECT_EQ(ads.opened, 0);
    hold(gate()->answer(), 3.1);
    EXPECT_EQ(ads.opened, 1);
    EXPECT_NE(h.rt().world.find("Policy"), nullptr);  // back where the parent was
}

INSTANTIATE_TEST_SUITE_P(Consent, PrivacyOptions,
                         ::testing::Values(OptionsCase{"required", true}, OptionsCase{"not_required", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dy::test
