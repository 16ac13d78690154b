// The story bot as many children: the same seed plays the same way, other seeds tap at other
// moments and other points; and it answers the main menu's quit dialog so that play goes on.
#include <gtest/gtest.h>

#include <set>

#include "bot/story_bot.h"
#include "components/drag_fixture.h"

namespace dy::test {
namespace {

class TapLog : public Controller {
    DY_COMPONENT(TapLog)
public:
    DY_STEPS(TapLog, {"hit", &TapLog::hit}, {"no", &TapLog::no})
    void hit() { ++hits; }
    void no() { ++noes; }
    int hits = 0, noes = 0;
};

class BotSeeds : public ::testing::Test, protected DragFixture {
protected:
    BotSeeds() {
        obj("Main Camera").localPosition = {0, 0, -10};
        for (const char* a : {"Arrow", "Arrow2", "Arrow3", "Arrow4", "Arrow5", "Arrow6", "Arrow7"})
            obj(a).get<Sprite>()->setAlpha(0);
        obj("Arrow1").localPosition = {0, 0.5f, 0};
        log = rt.world.create("taplog")->add<TapLog>();
        GameObject* b = sprite("duck1", {0, -1, 0}, 20);
        b->add<BoxCollider>()->size = {1, 1, 1};
        auto* t = b->add<TapButton>();
        t->target = "taplog";
        t->step = "hit";
        frame();
    }
    // The game time and the point of the bot's first press.
    std::pair<double, Vec2> firstPress(StoryBot& bot) {
        for (int i = 0; i < 300; ++i) {
            bot.feed(rt, input);
            for (auto& e : input.pointer)
                if (e.action == PointerAction::down) return {rt.time(), {e.x, e.y}};
            frame();
        }
        return {-1, {}};
    }
    TapLog* log = nullptr;
};

TEST_F(BotSeeds, EachSeedIsAChildOfItsOwnAndTheSameSeedRepeats) {
    std::set<std::pair<double, float>> seen;
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        StoryBot bot;
        bot.vary(seed);
        double start = rt.time();
        auto [at, p] = firstPress(bot);
        ASSERT_GE(at, 0) << "seed " << seed << " never pressed";
        // Still on the target, within the middle of its collider.
        EXPECT_LE(std::abs(p.x), 0.31f);
        EXPECT_LE(std::abs(p.y + 1), 0.31f);
        seen.insert({at - start, p.x});
        frames(5);
    }
    EXPECT_EQ(seen.size(), 4u) << "different seeds played alike";
    StoryBot a, b;
    a.vary(9);
    b.vary(9);
    double t0 = rt.time();
    auto pa = firstPress(a);
    frames(5);
    double t1 = rt.time();
    auto pb = firstPress(b);
    EXPECT_NEAR(pa.first - t0, pb.first - t1, 1e-9);
    EXPECT_EQ(pa.second.x, pb.second.x);
    EXPECT_EQ(pa.second.y, pb.second.y);
}

TEST_F(BotSeeds, AnOpenQuitDialogIsAnsweredNo) {
    obj("Arrow1").get<Sprite>()->setAlpha(0);  // nothing hinted: only the dialog is there
    GameObject* pop = sprite("pop", {0, 0, 0}, 40);
    GameObject* no = sprite("no", {1.1f, -1.05f, 0}, 41, pop);
    no->add<BoxCollider>()->size = {1, 1, 1};
    auto* t = no->add<TapButton>();
    t->target = "taplog";
    t->step = "no";
    frame();
    StoryBot bot;
    for (int i = 0; i < 180 && log->noes == 0; ++i) {
        bot.feed(rt, input);
        frame();
    }
    EXPECT_EQ(log->noes, 1);
}

}  // namespace
}  // namespace dy::test
