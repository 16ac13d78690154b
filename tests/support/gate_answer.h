#pragma once
// A grown-up who reads the parental gate's question presses its tiles in order, each held
// as long as a press must be: for the scene tests whose buttons lie behind the gate.
#include <gtest/gtest.h>

#include <string>

#include "game/parental_gate.h"
#include "support/harness.h"

namespace dy::test {

inline void answerTheGate(Harness& h) {
    ParentalGate* gate = ParentalGate::current(h.rt());
    ASSERT_NE(gate, nullptr);
    for (const std::string& tile : gate->answerTiles()) {
        Vec2 p = h.obj(tile).worldTransform().apply({0, 0});
        h.down(p.x, p.y);
        h.run(ParentalGate::pressSeconds + 0.1);
        h.up(p.x, p.y);
        h.frame();
    }
}

}  // namespace dy::test
