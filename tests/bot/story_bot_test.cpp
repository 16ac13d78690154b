// The story bot with a held piece: it rubs it over what the guide arrow points at, including
// the faint outline that a grab shows of the piece's place.
#include <gtest/gtest.h>

#include "bot/story_bot.h"
#include "components/drag/drag_members.h"
#include "components/drag_fixture.h"

namespace dy::test {
namespace {

struct OutlineCase {
    const char* what;
    Vec3 outline;  // where the piece belongs
    bool decoy;    // another faint sprite under the guide arrow
    bool placed;
};
void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.what; }

class BotWithAPiece : public ::testing::TestWithParam<OutlineCase>, protected DragFixture {
protected:
    BotWithAPiece() {
        obj("Main Camera").localPosition = {0, 0, -10};
        obj("box1").localPosition = {-2, 0, 0};  // the guide arrow goes to (-2, 2)
        for (const char* a : {"Arrow", "Arrow2", "Arrow3", "Arrow4", "Arrow5", "Arrow6", "Arrow7"})
            obj(a).get<Sprite>()->setAlpha(0);
        obj("Arrow1").localPosition = {1.5f, -1, 0};  // the hint arrow over the loose piece
        bot.longestHold = 6;
    }
    void play(double seconds) {
        for (double t = 0; t < seconds; t += kDt) {
            bot.feed(rt, input);
            frame();
        }
    }
    StoryBot bot;
};

TEST_P(BotWithAPiece, TakesTheHeldPieceOverTheFaintOutlineNearTheGuideArrow) {
    const OutlineCase& c = GetParam();
    sprite("nest1a", c.outline, 6)->get<Sprite>()->setAlpha(0);
    if (c.decoy) sprite("haze", {-1.2f, 1.2f, 0}, 6)->get<Sprite>()->setAlpha(0.3f);
    piece("nest1", {1.5f, -2, 0})->add<mini1_Drag1>();
    play(5);
    if (c.placed) {
        EXPECT_EQ(recorder("mini1").runs, std::vector<std::string>{"Nest1"});
        EXPECT_EQ(rt.world.findAny("nest1"), nullptr);
        EXPECT_EQ(alpha("nest1a"), 1.f);
    } else {
        EXPECT_TRUE(recorder("mini1").runs.empty());
        EXPECT_FLOAT_EQ(alpha("nest1a"), 0.3f);  // still held: the preview is on
        play(2);                                  // past the longest hold it lets go
        EXPECT_EQ(obj("nest1").position(), (Vec3{1.5f, -2, 0}));
        EXPECT_EQ(alpha("nest1a"), 0.f);
    }
    EXPECT_EQ(errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, BotWithAPiece,
    ::testing::Values(OutlineCase{"below the arrow", {-2.8f, 0.6f, 0}, false, true},
                      OutlineCase{"beside another faint sprite", {-3.2f, 0.2f, 0}, true, true},
                      OutlineCase{"far from the arrow", {3.5f, 1.5f, 0}, false, false}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

}  // namespace
}  // namespace dy::test
