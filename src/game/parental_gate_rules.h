#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace dy {

// The grown-ups' check as rules alone: the question, what a press must do to count, the
// answer entered so far, failed questions and the lock-outs that follow them, all on a
// clock the caller gives (seconds, never going back). Nothing here knows the runtime: the
// gate feeds it its pointer and frames, and the child simulation in the tests feeds it
// events, so both drive the very same rules.
//
// A question names kDigits digits in words; they are entered in order on a pad of ten
// tiles, one digit each, shuffled for every question. Every tile answers a press the same
// way and a wrong digit shows nothing until the whole answer is in, so the screen tells a
// child who cannot read nothing: whatever such a child presses, a question is answered by
// chance one time in 10^kDigits. Three failed questions in a row lock the gate, longer
// each time, until a question is answered.
class ParentalGateRules {
public:
    static constexpr int kTiles = 10;
    static constexpr int kDigits = 3;
    // A press counts once its finger has stayed this long on one tile, alone.
    static constexpr double kPressSeconds = 0.3;
    static constexpr int kFailsBeforeLock = 3;
    // The waits of the lock-outs in a row; from the last on, every one is that long.
    static constexpr std::array<double, 4> kLockSeconds{60, 300, 900, 3600};
    // A finger anywhere on the gate but on a tile.
    static constexpr int kNowhere = -1;

    explicit ParentalGateRules(uint32_t seed);

    // A fresh question, the tiles shuffled, nothing entered: the gate opening shows one.
    // Failures and a lock-out stand.
    void newQuestion();

    // What the fingers do at time t. A finger id is the caller's own; `tile` is the one
    // under the finger, or kNowhere.
    void press(int finger, int tile, double t);
    void slide(int finger, int tile, double t);
    void lift(int finger, double t);
    // Lets time pass: a press held long enough counts, a lock-out runs out.
    void advance(double t);

    const std::array<int, kDigits>& question() const { return question_; }
    int digitOn(int tile) const { return tiles_[static_cast<size_t>(tile)]; }
    int tileOf(int digit) const;
    const std::vector<int>& entered() const { return entered_; }

    // The tile of the press under way that may still count, and how far it is (0 to 1);
    // the same for every tile. -1 when no press may count.
    int pressingTile() const { return live_ ? pressTile_ : -1; }
    double pressProgress(double t) const;

    bool locked(double t) const { return t < lockEnds_; }
    double lockEnds() const { return lockEnds_; }
    double lockLength() const { return lockLength_; }
    // True from the right answer until the next question.
    bool passed() const { return passed_; }

    int questionsAsked() const { return questions_; }
    int failedQuestions() const { return failed_; }
    int failsInARow() const { return failsInARow_; }
    int lockOuts() const { return lockOuts_; }
    int passes() const { return passes_; }

private:
    void enter(int digit, double at);
    bool fingerDown(int finger) const;

    std::mt19937 random_;
    std::array<int, kDigits> question_{};
    std::array<int, kTiles> tiles_{};
    std::vector<int> entered_;
    std::vector<int> fingers_;  // down now
    double now_ = 0;
    // The one press that may still count: a lone finger that went down on a tile.
    bool live_ = false;
    int pressFinger_ = 0, pressTile_ = kNowhere;
    double pressSince_ = 0;
    double lockEnds_ = -std::numeric_limits<double>::infinity(), lockLength_ = 0;
    int lockIndex_ = 0;  // lock-outs since the last right answer
    bool passed_ = false;
    int questions_ = 0, failed_ = 0, failsInARow_ = 0, lockOuts_ = 0, passes_ = 0;
};

}  // namespace dy
