#include "controller.h"

namespace dy {

void Controller::after(double seconds, std::string step) const {
    rt().scheduler.delayStep(gameObject().handle(), std::move(step), seconds);
}

void Controller::lockOrientation() const {
    if (rt().platform.services) rt().platform.services->lockLandscapeLeft();
}

}  // namespace dy
