// The window renderer's textures: pictures prepared ahead on the rasterising thread are
// found ready, memory over the budget is let go from what has not been drawn lately, and
// a texture let go comes back when it is asked for again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/sdl/sdl_platform.h"

namespace dy {
namespace {

const std::string kDuck = std::string(DUCKYARD_DATA_DIR) + "/sprites/common/duck_body.svg";
const std::string kBasket = std::string(DUCKYARD_DATA_DIR) + "/sprites/scene1/basket.svg";
const std::string kBackdrop = std::string(DUCKYARD_DATA_DIR) + "/sprites/scene1/bg_mid.svg";

// An SVG keeps its shape inside the box it is asked for, so the texture may be smaller
// than the box: this is what the picture itself costs.
size_t bytesOf(const std::string& path, int w, int h) {
    SDL_Surface* s = SvgRasteriser::rasterise(path, w, h);
    if (!s) return 0;
    size_t n = static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
    SDL_FreeSurface(s);
    return n;
}

class WindowRenderer : public ::testing::Test {
protected:
    // A small headless window: what every case here starts from.
    static SdlOptions small() {
        SdlOptions o;
        o.headless = true;
        o.width = 320, o.height = 180;
        o.fontPath = DUCKYARD_FONT;
        return o;
    }
    static void draw(SdlRenderer& r, std::initializer_list<TextureId> ids) {
        r.begin({0, 0, 0, 1});
        Vertex v[4] = {{{0, 0}, {0, 0}}, {{10, 0}, {1, 0}}, {{10, 10}, {1, 1}}, {{0, 10}, {0, 1}}};
        for (TextureId id : ids) r.drawQuad(id, v, {1, 1, 1, 1});
        r.end();
    }
};

TEST_F(WindowRenderer, PicturesAskedForAheadAreUploadedBetweenFramesAndThenFound) {
    SdlOptions o = small();
    SdlRenderer r(o);
    ASSERT_TRUE(r.ok()) << r.error();
    r.prefetch({{kDuck, 160, 140}, {kBasket, 90, 64}, {kDuck, 160, 140}});
    // The uploads come in small slices at the start of frames; a few frames see them all in.
    size_t want = bytesOf(kDuck, 160, 140) + bytesOf(kBasket, 90, 64);
    for (int i = 0; i < 500 && r.textureBytes() < want; ++i) {
        draw(r, {});
        if (r.textureBytes() < want) SDL_Delay(2);
    }
    ASSERT_EQ(r.textureBytes(), want);
    TextureInfo duck = r.loadImage(kDuck, 160, 140);
    EXPECT_TRUE(r.resident(duck.id));
    EXPECT_EQ(r.textureBytes(), want) << "the prepared picture was rasterised a second time";
}

TEST_F(WindowRenderer, APictureAskedForWhileBeingPreparedIsTakenOverNotDoubled) {
    SdlOptions o = small();
    o.textureBudget = size_t{1} << 30;  // nothing is let go here
    SdlRenderer r(o);
    ASSERT_TRUE(r.ok()) << r.error();
    std::vector<ImageRequest> many;
    for (int h = 400; h < 440; ++h) many.push_back({kBackdrop, h * 16 / 9, h});
    r.prefetch(many);
    // Straight away, before any frame: whatever the worker is doing, each comes once.
    for (const ImageRequest& q : many) {
        TextureInfo t = r.loadImage(q.path, q.w, q.h);
        ASSERT_TRUE(r.resident(t.id));
    }
    size_t held = r.textureBytes();
    for (int i = 0; i < 20; ++i) draw(r, {});
    EXPECT_EQ(r.textureBytes(), held);
}

TEST_F(WindowRenderer, OverTheBudgetWhatWasNotDrawnLatelyGoesAndComesBackWhenAsked) {
    SdlOptions o = small();
    o.textureBudget = 200 * 200 * 4;  // room for the duck, not for the duck and the backdrop
    SdlRenderer r(o);
    ASSERT_TRUE(r.ok()) << r.error();
    TextureInfo duck = r.loadImage(kDuck, 160, 140);
    TextureInfo back = r.loadImage(kBackdrop, 320, 180);
    draw(r, {duck.id, back.id});
    draw(r, {duck.id, back.id});
    EXPECT_TRUE(r.resident(duck.id));
    EXPECT_TRUE(r.resident(back.id)) << "what is drawn every frame stays, over the budget or not";
    for (int i = 0; i < 3; ++i) draw(r, {duck.id});
    EXPECT_TRUE(r.resident(duck.id));
    EXPECT_FALSE(r.resident(back.id));
    EXPECT_EQ(r.textureBytes(), bytesOf(kDuck, 160, 140));
    TextureInfo again = r.loadImage(kBackdrop, 320, 180);
    EXPECT_TRUE(r.resident(again.id));
    EXPECT_NE(again.id, back.id) << "an id let go is never given to another texture";
    draw(r, {again.id, back.id});  // the stale id draws nothing and breaks nothing
}

TEST_F(WindowRenderer, PicturesForTheComingSceneAreKeptUntilItDrawsThem) {
    SdlOptions o = small();
    o.textureBudget = 90 * 64 * 4;  // room for the basket alone
    SdlRenderer r(o);
    ASSERT_TRUE(r.ok()) << r.error();
    r.prefetch({{kBasket, 90, 64}});
    for (int i = 0; i < 500 && r.textureBytes() == 0; ++i) {
        draw(r, {});
        if (r.textureBytes() == 0) SDL_Delay(2);
    }
    // The screen now showing draws a picture of its own, over the budget with the basket.
    TextureInfo duck = r.loadImage(kDuck, 160, 140);
    for (int i = 0; i < 10; ++i) draw(r, {duck.id});
    TextureInfo basket = r.loadImage(kBasket, 90, 64);
    ASSERT_TRUE(r.resident(basket.id));
    EXPECT_EQ(r.takePictureWork().rasterised, 1) << "only the duck is made on the game thread";
    draw(r, {basket.id, duck.id});
    for (int i = 0; i < 3; ++i) draw(r, {duck.id});
    EXPECT_FALSE(r.resident(basket.id)) << "once drawn and then idle it is like any other";
}

// The coming scene's pictures for its start are prepared; those it shows later only while
// they fit in the budget, the rest made when first drawn, not held ahead over the budget.
TEST_F(WindowRenderer, TheComingScenesLaterPicturesArePreparedOnlyWithinTheBudget) {
    SdlOptions o = small();
    o.textureBudget = 90 * 64 * 4 + 160 * 140 * 4;  // the basket and the duck, no more
    SdlRenderer r(o);
    ASSERT_TRUE(r.ok()) << r.error();
    r.hold({{kBasket, 90, 64}});
    r.prefetch({{kDuck, 160, 140}, {kBackdrop, 320, 180, true}, {kDuck, 80, 70, true}});
    size_t want = bytesOf(kBasket, 90, 64) + bytesOf(kDuck, 160, 140);
    for (int i = 0; i < 500 && r.textureBytes() < want; ++i) {
        draw(r, {});
        if (r.textureBytes() < want) SDL_Delay(2);
    }
    for (int i = 0; i < 30; ++i) draw(r, {});
    EXPECT_EQ(r.textureBytes(), want) << "what does not fit beside the held picture was prepared too";
    r.takePictureWork();
    EXPECT_TRUE(r.resident(r.loadImage(kDuck, 160, 140).id));
    EXPECT_EQ(r.takePictureWork().rasterised, 0);
    EXPECT_TRUE(r.resident(r.loadImage(kBackdrop, 320, 180).id));
    EXPECT_EQ(r.takePictureWork().rasterised, 1) << "the backdrop is made when it is first drawn";
}

// A picture that comes while the budget is full lets an idle one go first, so the frame
// never holds both.
TEST_F(WindowRenderer, AnIdlePictureGoesBeforeANewOneComes) {
    SdlOptions o = small();
    o.textureBudget = 200 * 200 * 4;  // one of them at a time
    SdlRenderer r(o);
    ASSERT_TRUE(r.ok()) << r.error();
    TextureInfo duck = r.loadImage(kDuck, 160, 140);
    for (int i = 0; i < 3; ++i) draw(r, {duck.id});
    for (int i = 0; i < 3; ++i) draw(r, {});
    ASSERT_TRUE(r.resident(duck.id)) << "within the budget nothing goes";
    TextureInfo basket = r.loadImage(kBasket, 180, 128);
    ASSERT_TRUE(r.resident(basket.id));
    EXPECT_FALSE(r.resident(duck.id));
    EXPECT_EQ(r.textureBytes(), bytesOf(kBasket, 180, 128)) << "the duck went only at the frame's end";
}

// A picture on its way in (being rasterised, or finished and waiting to go up) counts
// against the budget already: an idle texture makes room for it before it lands, so the
// surface and the textures are never all held at once.
TEST_F(WindowRenderer, APictureOnItsWayInMakesRoomBeforeItLands) {
    SdlOptions o = small();
    o.textureBudget = 1280 * 720 * 4 + 1000;  // the backdrop, and not the duck beside it
    SdlRenderer r(o);
    ASSERT_TRUE(r.ok()) << r.error();
    TextureInfo duck = r.loadImage(kDuck, 160, 140);
    for (int i = 0; i < 3; ++i) draw(r, {duck.id});
    draw(r, {});
    ASSERT_TRUE(r.resident(duck.id));
    r.prefetch({{kBackdrop, 1280, 720}});
    // However the worker's finishing falls between the frames (the whole upload may fit in
    // one frame's slice), the duck and the backdrop's tiles are never held together.
    for (int i = 0; i < 1000 && r.textureBytes() < bytesOf(kBackdrop, 1280, 720); ++i) {
        draw(r, {});
        SDL_Delay(1);
    }
    EXPECT_FALSE(r.resident(duck.id));
    EXPECT_EQ(r.textureBytes(), bytesOf(kBackdrop, 1280, 720));
    EXPECT_LE(r.peakTextureBytes(), o.textureBudget) << "the duck went only once the backdrop was going up";
}

// Pictures that cannot be read, in a folder of their own.
class BrokenPictures {
public:
    BrokenPictures() {
        dir_ = std::filesystem::temp_directory_path() / ("duckyard_broken_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        std::ifstream in(std::string(DUCKYARD_DATA_DIR) + "/sprites/menu/title.png", std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        write("truncated.png", png.substr(0, png.size() / 2));
        write("garbage.svg", "this is no picture at all, only words where a drawing should be");
        write("empty.svg", "");
    }
    ~BrokenPictures() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::filesystem::path dir_;
};

struct Unreadable {
    const char* file;
    // Asked for ahead at the first size and drawn at once: the worker tries it, and the
    // game thread takes over what it finds. (Only one size ahead: SDL's pixel formats are
    // shared under a lock the thread checker cannot see, so two threads decoding PNGs at
    // once show as a race there.)
    bool prefetched;
    bool window;  // not waited for: the worker tries it while the frames go on
};

void PrintTo(const Unreadable& u, std::ostream* os) {
    *os << u.file << (u.prefetched ? " prefetched" : "") << (u.window ? " in a window" : "");
}

class UnreadablePicture : public WindowRenderer, public ::testing::WithParamInterface<Unreadable> {};

// However it was tried, a picture that cannot be read is told once as one line naming it,
// whatever sizes it is asked for at over the frames, and the frames go on without it.
TEST_P(UnreadablePicture, IsReportedOnceAndNeverDrawn) {
    const Unreadable& c = GetParam();
    BrokenPictures broken;
    const std::string bad = c.file[0] == '/' ? c.file : broken.path(c.file);
    SdlOptions o = small();
    o.waitForPictures = !c.window;
    SdlRenderer r(o);
    ASSERT_TRUE(r.ok()) << r.error();
    std::vector<std::string> lines;
    r.reportProblemsTo([&](const std::string& line) { lines.push_back(line); });
    if (c.prefetched) r.prefetch({{bad, 40, 40}});
    TextureInfo small40 = r.loadImage(bad, 40, 40), big80 = r.loadImage(bad, 80, 80);
    for (int i = 0; i < 500 && (small40.provisional || big80.provisional); ++i) {
        draw(r, {small40.id, big80.id});
        small40 = r.loadImage(bad, 40, 40);
        big80 = r.loadImage(bad, 80, 80);
        if (small40.provisional || big80.provisional) SDL_Delay(2);
    }
    for (int i = 0; i < 10; ++i) {
        draw(r, {small40.id, big80.id});
        r.loadImage(bad, 40, 40);
    }
    EXPECT_FALSE(small40.provisional || big80.provisional) << "it would be asked for again every frame for ever";
    EXPECT_LT(small40.id, 0);
    EXPECT_LT(big80.id, 0);
    ASSERT_EQ(lines.size(), 1u);
    const std::string head = "cannot load image " + bad + ": ";
    EXPECT_EQ(lines[0].rfind(head, 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), head.size()) << "says why";
    EXPECT_EQ(r.textureBytes(), 0u);
    // The next picture is not held up by it.
    TextureInfo duck = r.loadImage(kDuck, 160, 140);
    for (int i = 0; i < 500 && duck.provisional; ++i) {
        draw(r, {});
        duck = r.loadImage(kDuck, 160, 140);
        if (duck.provisional) SDL_Delay(2);
    }
    EXPECT_TRUE(r.resident(duck.id));
    EXPECT_EQ(lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, UnreadablePicture,
    ::testing::Values(Unreadable{"truncated.png", false, false}, Unreadable{"truncated.png", true, false},
                      Unreadable{"truncated.png", false, true}, Unreadable{"garbage.svg", false, false},
                      Unreadable{"garbage.svg", true, false}, Unreadable{"garbage.svg", false, true},
                      Unreadable{"empty.svg", false, false}, Unreadable{"empty.svg", true, true},
                      Unreadable{"/nonexistent/none.svg", false, false}, Unreadable{"/nonexistent/none.svg", true, false},
                      Unreadable{"/nonexistent/none.svg", false, true}),
    [](const ::testing::TestParamInfo<Unreadable>& i) {
        std::string name;
        for (const char* p = i.param.file; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name + (i.param.prefetched ? "Prefetched" : "") + (i.param.window ? "InAWindow" : "");
    });

// In a window a picture not ready is not waited for: the frame goes on without it (or with
// the same picture at a size already held) and the picture shows once the worker is done.
TEST_F(WindowRenderer, InAWindowAPictureNotReadyIsNotWaitedForButShowsWhenReady) {
    SdlOptions o = small();
    o.waitForPictures = false;
    SdlRenderer r(o);
    ASSERT_TRUE(r.ok()) << r.error();
    TextureInfo first = r.loadImage(kBackdrop, 640, 360);
    EXPECT_TRUE(first.provisional);
    EXPECT_LT(first.id, 0) << "nothing of it was held, so there is nothing to stand in";
    EXPECT_EQ(r.takePictureWork().rasterised, 0) << "the game thread rasterised it after all";
    TextureInfo got = first;
    for (int i = 0; i < 500 && got.provisional; ++i) {
        draw(r, {});
        got = r.loadImage(kBackdrop, 640, 360);
        if (got.provisional) SDL_Delay(2);
    }
    ASSERT_FALSE(got.provisional);
    EXPECT_TRUE(r.resident(got.id));
    // Asked for bigger, the picture held stands in until the bigger one is ready.
    TextureInfo bigger = r.loadImage(kBackdrop, 1280, 720);
    EXPECT_TRUE(bigger.provisional);
    EXPECT_EQ(bigger.id, got.id);
    for (int i = 0; i < 500 && bigger.provisional; ++i) {
        draw(r, {got.id});
        bigger = r.loadImage(kBackdrop, 1280, 720);
        if (bigger.provisional) SDL_Delay(2);
    }
    ASSERT_FALSE(bigger.provisional);
    EXPECT_NE(bigger.id, got.id);
    EXPECT_EQ(r.takePictureWork().rasterised, 0);
}

TEST_F(WindowRenderer, InAWindowAPictureThatCannotBeReadIsGivenUpOnOnce) {
    SdlOptions o = small();
    o.waitForPictures = false;
    SdlRenderer r(o);
    ASSERT_TRUE(r.ok()) << r.error();
    TextureInfo t = r.loadImage("/nonexistent/none.svg", 10, 10);
    for (int i = 0; i < 500 && t.provisional; ++i) {
        draw(r, {});
        t = r.loadImage("/nonexistent/none.svg", 10, 10);
        if (t.provisional) SDL_Delay(2);
    }
    EXPECT_FALSE(t.provisional) << "it would be asked for again every frame for ever";
    EXPECT_LT(t.id, 0);
    EXPECT_EQ(r.textureBytes(), 0u);
}

// The loading screen comes back at every change of scene: what is held stays whatever the
// budget, while a picture that was only drawn goes once idle.
TEST_F(WindowRenderer, HeldPicturesStayOverTheBudgetWhenIdle) {
    SdlOptions o = small();
    o.textureBudget = 1;  // no room for anything asked for ahead
    SdlRenderer r(o);
    ASSERT_TRUE(r.ok()) << r.error();
    r.prefetch({});
    draw(r, {});  // a frame has gone by with the worker started, so it knows the room
    // Hidden when its screen starts, and held all the same: it is made ahead with no room.
    r.hold({{kBasket, 90, 64, true}});
    r.prefetch({{kDuck, 160, 140}});  // a later scene's prefetch does not drop what is held
    size_t want = bytesOf(kBasket, 90, 64) + bytesOf(kDuck, 160, 140);
    for (int i = 0; i < 500 && r.textureBytes() < want; ++i) {
        draw(r, {});
        if (r.textureBytes() < want) SDL_Delay(2);
    }
    TextureInfo basket = r.loadImage(kBasket, 90, 64);
    TextureInfo duck = r.loadImage(kDuck, 160, 140);
    ASSERT_TRUE(r.resident(basket.id));
    EXPECT_EQ(r.takePictureWork().rasterised, 0) << "the held picture was not prepared ahead";
    draw(r, {basket.id, duck.id});
    // Another scene: neither is drawn any more, and a picture of its own fills the budget.
    r.prefetch({});
    TextureInfo back = r.loadImage(kBackdrop, 320, 180);
    for (int i = 0; i < 5; ++i) draw(r, {back.id});
    EXPECT_TRUE(r.resident(basket.id));
    EXPECT_FALSE(r.resident(duck.id));
}

}  // namespace
}  // namespace dy
