#include "parental_gate_rules.h"

#include <algorithm>
#include <numeric>

#include "runtime/portable_random.h"

namespace dy {

ParentalGateRules::ParentalGateRules(uint32_t seed) : random_(seed) { newQuestion(); }

void ParentalGateRules::newQuestion() {
    // Every digit of every place equally likely, repeats too: then no way of pressing,
    // however it goes, answers more than one question in 10^kDigits.
    for (int& d : question_) d = static_cast<int>(drawBelow(random_, 10));
    std::iota(tiles_.begin(), tiles_.end(), 0);
    shuffleWith(tiles_.begin(), tiles_.end(), random_);
    entered_.clear();
    live_ = false;  // a press begun on the old tiles would enter a digit it never showed
    passed_ = false;
    ++questions_;
}

int ParentalGateRules::tileOf(int digit) const {
    for (int k = 0; k < kTiles; ++k)
        if (tiles_[static_cast<size_t>(k)] == digit) return k;
    return kNowhere;
}

bool ParentalGateRules::fingerDown(int finger) const {
    return std::find(fingers_.begin(), fingers_.end(), finger) != fingers_.end();
}

void ParentalGateRules::press(int finger, int tile, double t) {
    advance(t);
    if (fingerDown(finger)) return;
    fingers_.push_back(finger);
    // A second finger spoils the press under way, and a press it shares the gate with
    // never counts: two hands pressing at random must not be two chances.
    live_ = fingers_.size() == 1 && tile >= 0 && tile < kTiles && !locked(now_) && !passed_;
    pressFinger_ = finger;
    pressTile_ = tile;
    pressSince_ = now_;
}

void ParentalGateRules::slide(int finger, int tile, double t) {
    advance(t);
    // Off the tile it went down on, a press is over, even when it comes back.
    if (live_ && finger == pressFinger_ && tile != pressTile_) live_ = false;
}

void ParentalGateRules::lift(int finger, double t) {
    advance(t);
    fingers_.erase(std::remove(fingers_.begin(), fingers_.end(), finger), fingers_.end());
    if (finger == pressFinger_) live_ = false;
}

void ParentalGateRules::advance(double t) {
    now_ = std::max(now_, t);
    if (live_ && now_ >= pressSince_ + kPressSeconds) {
        live_ = false;  // one digit a press: holding on enters nothing more
        enter(digitOn(pressTile_), pressSince_ + kPressSeconds);
    }
}

double ParentalGateRules::pressProgress(double t) const {
    if (!live_) return 0;
    return std::clamp((t - pressSince_) / kPressSeconds, 0.0, 1.0);
}

void ParentalGateRules::enter(int digit, double at) {
    entered_.push_back(digit);
    if (entered_.size() < static_cast<size_t>(kDigits)) return;
    if (std::equal(entered_.begin(), entered_.end(), question_.begin())) {
        passed_ = true;
        ++passes_;
        failsInARow_ = 0;
        lockIndex_ = 0;
        return;
    }
    ++failed_;
    if (++failsInARow_ >= kFailsBeforeLock) {
        failsInARow_ = 0;
        lockLength_ = kLockSeconds[static_cast<size_t>(std::min<int>(lockIndex_, kLockSeconds.size() - 1))];
        lockEnds_ = at + lockLength_;
        ++lockIndex_;
        ++lockOuts_;
    }
    newQuestion();
}

}  // namespace dy
