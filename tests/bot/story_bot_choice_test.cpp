// The story bot choosing between hinted targets that are exactly as near as each other: it
// settles on one and taps it, instead of turning from one to the other for ever.
#include <gtest/gtest.h>

#include "bot/story_bot.h"
#include "components/drag_fixture.h"
#include "components/effects/tween_effects.h"

namespace dy::test {
namespace {

class TapRecorder : public Controller {
    DY_COMPONENT(TapRecorder)
public:
    DY_STEPS(TapRecorder, {"left", &TapRecorder::left}, {"right", &TapRecorder::right})
    void left() { runs.push_back("left"); }
    void right() { runs.push_back("right"); }
    std::vector<std::string> runs;
};

class BotChoice : public ::testing::Test, protected DragFixture {
protected:
    BotChoice() {
        obj("Main Camera").localPosition = {0, 0, -10};
        for (const char* a : {"Arrow", "Arrow3", "Arrow4", "Arrow5", "Arrow6", "Arrow7"}) obj(a).get<Sprite>()->setAlpha(0);
        taps = rt.world.create("taps")->add<TapRecorder>();
        // Two targets, each right under its own arrow, mirror images of each other.
        for (auto [name, x] : {std::pair{"left", -1.5f}, std::pair{"right", 1.5f}}) {
            GameObject* b = sprite(name, {x, -1, 0}, 20);
            b->add<BoxCollider>()->size = {1, 1, 1};
            auto* t = b->add<TapButton>();
            t->target = "taps";
            t->step = name;
        }
        // Both arrows bob, out of step with each other, so first one and then the other is
        // the nearer.
        obj("Arrow1").localPosition = {-1.5f, 0, 0};
        obj("Arrow2").localPosition = {1.5f, 0, 0};
        obj("Arrow1").add<DownArrowEffect>();
        for (int i = 0; i < 15; ++i) frame();
        obj("Arrow2").add<DownArrowEffect>();
    }
    StoryBot bot;
    TapRecorder* taps = nullptr;
};

TEST_F(BotChoice, TwoTargetsAsNearAsEachOtherStillGetATap) {
    for (double t = 0; t < 4 && taps->runs.empty(); t += kDt) {
        bot.feed(rt, input);
        frame();
    }
    ASSERT_FALSE(taps->runs.empty()) << "the bot kept turning between the two";
}

}  // namespace
}  // namespace dy::test
