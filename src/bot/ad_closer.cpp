/*
 * Turns a tap target that stays in view for reactionSeconds of real time into a press on one call
 * and its release on the next; another screen on top, or a target that goes away, restarts the
 * wait.
 */
#include "ad_closer.h"

#include "ads/sim/sim_screen.h"

namespace dy {

void AdCloser::feed(const Overlay& top, const View& v, double realDt, InputFrame& in) {
    if (&top != seen_) {
        seen_ = &top;
        waited_ = 0;
        releasePending_ = false;
    }
    if (releasePending_) {
        in.pointer.push_back({PointerAction::up, at_.x, at_.y, false});
        releasePending_ = false;
        waited_ = 0;
        return;
    }
    auto* screen = dynamic_cast<const SimScreen*>(&top);
    auto target = screen ? screen->parentTap(v) : std::nullopt;
    if (!target) {
        waited_ = 0;
        return;
    }
    waited_ += realDt;
    if (waited_ < reactionSeconds) return;
    at_ = *target;
    in.pointer.push_back({PointerAction::down, at_.x, at_.y, false});
    releasePending_ = true;
}

}  // namespace dy
