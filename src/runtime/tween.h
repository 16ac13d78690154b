#pragma once
#include <optional>
#include <string>
#include <vector>

#include "easing.h"
#include "handle.h"
#include "math.h"

namespace dy {

class World;
class Runtime;

enum class TweenKind : uint8_t { move = 0, rotate = 1, scale = 2 };
enum class TweenLoop : uint8_t { none, loop, pingPong };

struct TweenRequest {
    ObjectHandle target;
    TweenKind kind = TweenKind::move;
    std::optional<float> x, y, z;
    std::optional<Vec3> position;  // move only: all three axes
    float time = 0;
    std::optional<float> speed;  // wins over time when both are given
    float delay = 0;
    Ease ease = Ease::linear;
    TweenLoop loop = TweenLoop::none;
    ObjectHandle completionTarget;  // the object carrying the controller
    std::string completion;         // step name; empty runs nothing
    friend bool operator==(const TweenRequest&, const TweenRequest&) = default;
};

// Runs move / rotate / scale tweens with the game's timing, folding and conflict rules.
class TweenEngine {
public:
    explicit TweenEngine(Runtime& rt) : rt_(rt) {}

    void start(const TweenRequest& r);
    void advance(double dt);
    void pause(ObjectHandle o);
    void resume(ObjectHandle o);
    void stop(ObjectHandle o);
    void forget(ObjectHandle o);  // the object is gone
    void clear();

    // Inspection for tests, dumps and the story bot.
    size_t count() const;
    bool hasRunning(ObjectHandle o, TweenKind k) const;
    bool isTweening(ObjectHandle o) const;
    void reserve(size_t n) { tweens_.reserve(n); }

private:
    enum class Phase : uint8_t { waiting, running };
    struct Tween {
        TweenRequest req;
        Phase phase = Phase::waiting;
        bool begun = false;   // has captured its start values
        uint64_t bornFrame = 0;  // a tween first advances in the frame after its request
        bool paused = false;
        bool alive = true;
        bool backward = false;
        double delayLeft = 0;
        double elapsed = 0;
        double duration = 0;
        Vec3 from, to;
    };
    bool begin(size_t i, double leftover);  // false: dropped by the conflict rule
    void apply(Tween& t, float p);
    Vec3 read(const Tween& t) const;
    void kill(size_t i);
    void compact();

    Runtime& rt_;
    std::vector<Tween> tweens_;
    bool needsCompact_ = false;
    bool advancing_ = false;
};

// Folds a rotation target so the turn takes the short way relative to a start angle
// in [0, 360): -1080 from rest is two full turns clockwise, 10 from 350 is +20.
float foldAngle(float target, float start);
float normalizeAngle(float a);  // into [0, 360)
// The decimal a float time or speed was written as (0.15f -> 0.15), shortest round trip.
double decimalValue(float s);

}  // namespace dy
