// The rasterising thread works ahead of the uploads only so far: a scene's pictures held
// both as finished surfaces and as textures would cost its memory twice.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/svg_rasteriser.h"

namespace dy {
namespace {

const std::string kBackdrop = std::string(DUCKYARD_DATA_DIR) + "/sprites/scene1/bg_mid.svg";

TEST(Rasteriser, WaitsWhileItsFinishedPicturesAreNotTakenAndGoesOnOnceTheyAre) {
    SvgRasteriser r;
    // Each about 3.7 MB.
    std::vector<SvgRasteriser::Job> jobs;
    for (int i = 0; i < 10; ++i) jobs.push_back({"bg" + std::to_string(i), kBackdrop, 1280 + i, 720});
    auto pending = [&] {
        int n = 0;
        for (const auto& j : jobs) n += r.pending(j.key) ? 1 : 0;
        return n;
    };
    auto started = std::chrono::steady_clock::now();
    r.replace(jobs);
    // The first one done, however long the machine takes for it...
    while (pending() == 10 && std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(pending(), 9) << "the first picture was never finished";
    // ...the worker, unchecked, would have done the next ones in as long again, and more.
    auto firstTook = std::chrono::steady_clock::now() - started;
    std::this_thread::sleep_for(firstTook * 4);
    EXPECT_EQ(pending(), 9) << "the worker ran ahead with nothing taken";
    // What it holds is the one waiting, counted with the pictures' memory.
    EXPECT_GE(r.bytesInHand(), size_t{1280} * 720 * 4);
    EXPECT_LE(r.bytesInHand(), size_t{1289} * 720 * 4 * 2);
    int taken = 0;
    for (int i = 0; i < 2000 && taken < 10; ++i) {
        for (SvgRasteriser::Done& d : r.takeFinished(1)) {
            EXPECT_NE(d.surface, nullptr);
            if (d.surface) SDL_FreeSurface(d.surface);
            ++taken;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(taken, 10) << "taking the finished ones did not let the worker go on";
}

// Told how much room the memory budget leaves, the worker does not begin a picture that
// needs more, and goes on once there is room again.
TEST(Rasteriser, BeginsNoPictureBiggerThanTheRoomLeft) {
    SvgRasteriser r;
    r.setRoom(200 * 200 * 4, true);
    // Shown later than the scene's start, both: without room they wait.
    r.replace({{"big", kBackdrop, 1280, 720, false, true}, {"small", kBackdrop, 160, 90, false, true}});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(r.pending("big")) << "begun with no room for it";
    EXPECT_EQ(r.bytesInHand(), 0u);
    EXPECT_TRUE(r.takeFinished(2).empty()) << "the one behind it jumped the line";
    // A picture on screen already is made whatever the room.
    r.request({"drawn", kBackdrop, 640, 360});
    std::vector<std::string> got;
    for (int i = 0; i < 400 && got.empty(); ++i) {
        for (SvgRasteriser::Done& d : r.takeFinished(1)) {
            if (d.surface) SDL_FreeSurface(d.surface);
            got.push_back(d.key);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(got, std::vector<std::string>{"drawn"});
    EXPECT_TRUE(r.pending("big"));
    r.setRoom(SvgRasteriser::kAlways, true);
    for (int i = 0; i < 400 && got.size() < 3; ++i) {
        for (SvgRasteriser::Done& d : r.takeFinished(2)) {
            EXPECT_NE(d.surface, nullptr);
            if (d.surface) SDL_FreeSurface(d.surface);
            got.push_back(d.key);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"drawn", "big", "small"}));
}

}  // namespace
}  // namespace dy
