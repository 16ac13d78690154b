#pragma once
#include <string>
#include <utility>
#include <vector>

#include "parental_gate_rules.h"
#include "runtime/handle.h"
#include "runtime/math.h"

namespace dy {

class GameObject;
class Runtime;

// The gate's pictures: the board, the question with its answer slots and its pad of ten
// tiles, and while a lock-out runs a padlock that closes beside a clock that fills as the
// wait goes by. It draws what the rules say and takes no input itself.
class ParentalGateView {
public:
    static constexpr int kBack = -2;  // the back button's touch area

    void build(Runtime& rt, GameObject& root);
    void show(const ParentalGateRules& rules, double now);

    // What can be pressed: each object with the touch area it stands for (a tile, kBack,
    // or ParentalGateRules::kNowhere for the rest of the gate).
    const std::vector<std::pair<ObjectHandle, int>>& touchAreas() const { return areas_; }
    static std::string tileName(int tile) { return "GateTile" + std::to_string(tile); }
    // Whether a finger at this world point is on the tile (or the back button).
    bool over(int area, Vec2 world) const;
    bool showingLock() const { return lockScreen_; }

private:
    void showQuestion(const ParentalGateRules& rules, double now);
    void showLock(const ParentalGateRules& rules, double now);
    void setScreen(bool lock);

    Runtime* rt_ = nullptr;
    std::vector<std::pair<ObjectHandle, int>> areas_;
    ObjectHandle back_, question_, lock_, words_, slotRow_;
    ObjectHandle slots_[ParentalGateRules::kDigits], slotDigits_[ParentalGateRules::kDigits];
    ObjectHandle tiles_[ParentalGateRules::kTiles], fills_[ParentalGateRules::kTiles],
        digits_[ParentalGateRules::kTiles];
    ObjectHandle shackle_, hand_, wait_;
    std::vector<ObjectHandle> clockParts_;

    int seenQuestion_ = -1, seenFailed_ = -1;  // -1: not shown yet
    size_t seenEntered_ = 0;
    double shakeAt_ = -1e9, popAt_ = -1e9;
    bool lockScreen_ = false;
    double lockShownAt_ = 0, unlockedAt_ = -1;
};

}  // namespace dy
