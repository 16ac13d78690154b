// The story bot at the story's end: it waits until the end buttons take taps, then picks
// the endings it was given in turn, round and round.
#include <gtest/gtest.h>

#include "bot/story_bot.h"
#include "components/drag_fixture.h"

namespace dy::test {
namespace {

class EndRecorder : public Controller {
    DY_COMPONENT(EndRecorder)
public:
    DY_STEPS(EndRecorder, {"replay", &EndRecorder::replay}, {"home", &EndRecorder::home},
             {"rateUs", &EndRecorder::rateUs})
    void replay() { runs.push_back("replay"); }
    void home() { runs.push_back("home"); }
    void rateUs() { runs.push_back("rateUs"); }
    std::vector<std::string> runs;
};

class BotEndings : public ::testing::Test, protected DragFixture {
protected:
    BotEndings() {
        obj("Main Camera").localPosition = {0, 0, -10};
        for (const char* a : {"Arrow", "Arrow1", "Arrow2", "Arrow3", "Arrow4", "Arrow5", "Arrow6", "Arrow7"})
            obj(a).get<Sprite>()->setAlpha(0);
        ends = rt.world.create("ends")->add<EndRecorder>();
        float x = -2;
        for (const char* name : {"replay", "home", "rateUs"}) {
            GameObject* b = sprite(name, {x += 1.5f, -1, 0}, 40);
            b->add<BoxCollider>()->size = {0.9f, 0.9f, 1};
            auto* t = b->add<TapButton>();
            t->target = "ends";
            t->step = name;
            t->enabled = false;  // as while the buttons bounce in
        }
    }
    void play(double seconds) {
        for (double t = 0; t < seconds; t += kDt) {
            bot.feed(rt, input);
            frame();
        }
    }
    void arm(bool on) {
        for (const char* name : {"replay", "home", "rateUs"}) obj(name).get<TapButton>()->enabled = on;
    }
    StoryBot bot;
    EndRecorder* ends = nullptr;
};

TEST_F(BotEndings, WaitsForTheButtonsThenTakesTheEndingsInTurn) {
    play(3);
    EXPECT_TRUE(ends->runs.empty()) << "tapped an end button that took no taps";
    arm(true);
    play(6);
    ASSERT_GE(ends->runs.size(), 3u);
    EXPECT_EQ(ends->runs[0], "replay");
    EXPECT_EQ(ends->runs[1], "home");
    EXPECT_EQ(ends->runs[2], "replay");
    for (const std::string& r : ends->runs) EXPECT_NE(r, "rateUs");  // a child's bot never leaves for the store
}

TEST_F(BotEndings, OneEndingGivenIsTakenEveryTime) {
    bot.endings = {"home"};
    arm(true);
    play(6);
    ASSERT_GE(ends->runs.size(), 2u);
    for (const std::string& r : ends->runs) EXPECT_EQ(r, "home");
}

}  // namespace
}  // namespace dy::test
