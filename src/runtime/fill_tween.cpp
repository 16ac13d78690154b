#include "fill_tween.h"

#include <algorithm>

#include "runtime.h"
#include "sprite.h"
#include "tween.h"

namespace dy {

void FillTweens::start(ObjectHandle image, float from, float to, float seconds, Ease e, ComponentHandle<> owner,
                       std::string step) {
    if (GameObject* o = rt_.world.get(image))
        if (auto* img = o->get<UIImage>()) img->fillAmount = from;
    fills_.push_back({image, from, to, std::max(0.0, decimalValue(seconds)), 0, e, owner, std::move(step), rt_.frameIndex()});
}

void FillTweens::advance(double dt) {
    // A step run here may start another fill; it joins the list and waits for the next frame.
    size_t n = fills_.size();
    for (size_t i = 0; i < n && i < fills_.size(); ++i) {
        Fill& f = fills_[i];
        if (f.bornFrame == rt_.frameIndex()) continue;
        GameObject* o = rt_.world.get(f.image);
        UIImage* img = o ? o->get<UIImage>() : nullptr;
        if (!img) {
            fills_.erase(fills_.begin() + static_cast<long>(i));
            --i, --n;
            continue;
        }
        f.elapsed += dt;
        float p = f.duration <= 0 ? 1.f : static_cast<float>(std::min(1.0, f.elapsed / f.duration));
        if (f.elapsed + 1e-9 >= f.duration) p = 1.f;
        img->fillAmount = f.from + (f.to - f.from) * ease(f.ease, p);
        if (p >= 1.f) {
            ComponentHandle<> owner = f.owner;
            std::string step = std::move(f.step);
            fills_.erase(fills_.begin() + static_cast<long>(i));
            --i, --n;
            if (rt_.world.get(owner)) rt_.runStep(owner.object, step, StepCause::tween);
        }
    }
}

void FillTweens::dropFor(const std::function<bool(ObjectHandle)>& doomed) {
    fills_.erase(std::remove_if(fills_.begin(), fills_.end(), [&](const Fill& f) { return doomed(f.image); }),
                 fills_.end());
}

}  // namespace dy
