#pragma once
// What the story scenes' tests do alike: a finger that takes an object, drags it and lets
// go, one frame for each; and the next button that ends every scene, where it comes to
// rest and where a tap on it leads.
#include <gtest/gtest.h>

#include <string>

#include "game/game_manager.h"
#include "game/scene_list.h"
#include "support/harness.h"

namespace dy::test {

// Down at the object's centre, so it lands exactly on the finger.
inline void grab(Harness& h, const std::string& name) {
    Vec3 p = h.obj(name).position();
    h.down(p.x, p.y);
    h.frame();
}
inline void dragTo(Harness& h, float x, float y) {
    h.move(x, y);
    h.frame();
}
inline void letGo(Harness& h, float x, float y) {
    h.up(x, y);
    h.frame();
}

// Where the next button has bounced in to, once it has landed.
inline void nextButtonRestsAt(Harness& h, float x, float y) {
    Vec3 p = h.obj("next").position();
    EXPECT_NEAR(p.x, x, 1e-4);
    EXPECT_NEAR(p.y, y, 1e-4);
}

// A tap on the landed next button books `scene`, shows the loading screen first and then
// arrives there, and nothing on the way logs an error.
inline void nextButtonLeadsTo(Harness& h, int scene) {
    h.tap("next");
    EXPECT_EQ(GameManager::Instance(h.rt()).sceneNumber, scene);
    EXPECT_EQ(h.rt().sceneNumber(), kLoadingScreen);
    h.run(4.2);
    EXPECT_EQ(h.rt().sceneNumber(), scene);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace dy::test
