#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/platform.h"

namespace dy {

class Runtime;

// Timed input in world coordinates, one action a line:
//   T tap NAME | T grab NAME | T down X Y | T move X Y | T drag X Y SECONDS | T up | T key back
// grab presses on the object and holds; drag glides the held finger to X Y, one move a frame.
// Blank lines and lines starting with # are skipped.
class InputScript {
public:
    struct Action {
        double time;
        enum Kind { tap, grab, down, move, drag, up, back } kind;
        float x = 0, y = 0;
        double seconds = 0;  // drag
        std::string name;
    };
    // On a bad line returns "FILE:LINE: what is wrong".
    std::optional<std::string> parse(const std::string& text, const std::string& label);
    std::optional<std::string> load(const std::string& file);
    // Adds this frame's due actions to the input; a tap releases in the following frame.
    void feed(Runtime& rt, InputFrame& in);
    bool done() const { return next_ >= actions_.size() && !pendingUp_; }
    const std::vector<Action>& actions() const { return actions_; }

private:
    std::vector<Action> actions_;
    size_t next_ = 0;
    bool pendingUp_ = false;
    float upX_ = 0, upY_ = 0;
    struct Glide {
        bool on = false;
        Vec2 from, to;
        double start = 0, seconds = 0;
    } glide_;
    Vec2 last_;  // where the finger is, as far as the script knows
};

}  // namespace dy
