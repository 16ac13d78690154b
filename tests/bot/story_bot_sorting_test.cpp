// The story bot where no hint arrow shows: it picks up what looks broken, once the whole of
// it is in sight, and takes it under the guide arrow; whole things it leaves alone.
#include <gtest/gtest.h>

#include "bot/story_bot.h"
#include "components/drag/drag_members.h"
#include "components/drag_fixture.h"

namespace dy::test {
namespace {

class BotSorting : public ::testing::Test, protected DragFixture {
protected:
    BotSorting() {
        obj("Main Camera").localPosition = {0, 0, -10};
        for (const char* a : {"Arrow", "Arrow1", "Arrow2", "Arrow3", "Arrow4", "Arrow5", "Arrow6", "Arrow7"})
            obj(a).get<Sprite>()->setAlpha(0);
        // The fixture's bucket marker stands at (3.5, -2): the guide arrow goes to (3.5, -0.5).
    }
    GameObject* egg(const std::string& name, Vec3 at, const char* image) {
        GameObject* e = piece(name, at);
        e->get<Sprite>()->image = image;
        e->get<Sprite>()->size = {0.6f, 0.8f};
        e->add<s7_Drag1>();
        return e;
    }
    // Frames with the bot's finger; returns the names of what it picked up, each time it did
    // (a grab lifts eggs and nest pieces alike to the held order 200).
    std::vector<std::string> play(double seconds) {
        std::vector<std::string> grabbed;
        for (double t = 0; t < seconds; t += kDt) {
            bot.feed(rt, input);
            bool down = false;
            for (const PointerEvent& e : input.pointer) down = down || e.action == PointerAction::down;
            frame();
            if (down)
                rt.world.forEachObject([&](GameObject& o) {
                    if (auto* s = o.get<Sprite>(); s && s->order == 200) grabbed.push_back(o.name());
                });
            if (GameObject* e = rt.world.findAny("egg2"); e && !reached && e->position().y < -1.0f) reached = true;
        }
        return grabbed;
    }
    StoryBot bot;
    bool reached = false;
};

TEST_F(BotSorting, TakesTheCrackedEggUnderTheGuideArrowAndLeavesTheWholeOne) {
    egg("egg1", {-1, 0.5f, 0}, "sprites/scene7/egg.svg");
    egg("egg2", {1, 0.5f, 0}, "sprites/scene7/egg_cracked.svg");
    auto grabbed = play(4);
    ASSERT_FALSE(grabbed.empty());
    for (const std::string& g : grabbed) EXPECT_EQ(g, "egg2");
    EXPECT_TRUE(reached) << "the cracked egg never came down to the bucket";
    EXPECT_EQ(obj("egg1").position(), (Vec3{-1, 0.5f, 0}));
    EXPECT_EQ(errors(), 0u);
}

TEST_F(BotSorting, WaitsUntilTheWholeCrackedEggIsInSight) {
    // Its centre is in view but its right side is past the edge (x 4.8).
    GameObject* e = egg("egg2", {4.65f, 0.5f, 0}, "sprites/scene7/egg_cracked.svg");
    EXPECT_TRUE(play(2).empty());
    e->localPosition = {4.3f, 0.5f, 0};
    EXPECT_EQ(play(2), std::vector<std::string>{"egg2"});
}

TEST_F(BotSorting, AShownHintArrowComesFirst) {
    egg("egg2", {1, 0.5f, 0}, "sprites/scene7/egg_cracked.svg");
    sprite("nest1a", {-3, 1.5f, 0}, 6)->get<Sprite>()->setAlpha(0);  // where the piece goes
    GameObject* nest = piece("nest1", {-2, -1, 0});
    nest->add<mini1_Drag1>();
    obj("Arrow1").localPosition = {-2, 0.2f, 0};
    obj("Arrow1").get<Sprite>()->setAlpha(1);
    bot.longestHold = 1;
    auto grabbed = play(1.2);
    EXPECT_EQ(grabbed, std::vector<std::string>{"nest1"});
    EXPECT_EQ(errors(), 0u);
}

}  // namespace
}  // namespace dy::test
