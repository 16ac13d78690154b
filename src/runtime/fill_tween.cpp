#include "fill_tween.h"

#include <algorithm>

#include "sprite.h"
#include "tween.h"
#include "world.h"

namespace dy {

void FillTweens::start(ObjectHandle image, float from, float to, float seconds, Ease e, std::function<void()> done) {
    if (GameObject* o = world_.get(image))
        if (auto* img = o->get<UIImage>()) img->fillAmount = from;
    fills_.push_back({image, from, to, std::max(0.0, decimalValue(seconds)), 0, e, std::move(done), frame_});
}

void FillTweens::advance(double dt) {
    size_t n = fills_.size();
    for (size_t i = 0; i < n && i < fills_.size(); ++i) {
        Fill& f = fills_[i];
        if (f.bornFrame == frame_) continue;
        GameObject* o = world_.get(f.image);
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
            auto done = std::move(f.done);
            fills_.erase(fills_.begin() + static_cast<long>(i));
            --i, --n;
            if (done) done();
        }
    }
}

void FillTweens::dropFor(const std::function<bool(ObjectHandle)>& doomed) {
    fills_.erase(std::remove_if(fills_.begin(), fills_.end(), [&](const Fill& f) { return doomed(f.image); }),
                 fills_.end());
}

}  // namespace dy
