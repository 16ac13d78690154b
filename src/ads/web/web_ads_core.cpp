#include "web_ads_core.h"

#include <algorithm>

#include "runtime/runtime.h"

namespace dy {

WebAdsCore::WebAdsCore(Runtime& rt, AdPlacementPage& page, WebAdSettings settings)
    : rt_(rt), page_(page), settings_(std::move(settings)) {
    screen_.tick = [this](double realDt) {
        coveredFor_ += realDt;
        if (coveredFor_ < kLongestCover || covers_ == 0) return;
        rt_.log.info("The page's ad or consent form did not go in " + std::to_string(int(kLongestCover)) +
                     " s: the game goes on.");
        int spell = spell_;
        covers_ = 1;
        uncover(spell);
        ++spell_;
        auto handlers = onCoverGivenUp;
        for (auto& h : handlers) h();
    };
}

void WebAdsCore::detach() {
    if (!alive_) return;
    std::erase(rt_.overlays, static_cast<Overlay*>(&screen_));
    alive_.reset();
    screenHandlers_.clear();
}

void WebAdsCore::info(const std::string& line) {
    if (alive_) rt_.log.info(line);
}

int WebAdsCore::cover() {
    if (!alive_) return spell_;
    if (covers_++ > 0) return spell_;
    coveredFor_ = 0;
    rt_.overlays.push_back(&screen_);
    screenHandlers_.tell(true);
    return spell_;
}

void WebAdsCore::uncover(int spell) {
    if (!alive_ || spell != spell_ || covers_ == 0 || --covers_ > 0) return;
    std::erase(rt_.overlays, static_cast<Overlay*>(&screen_));
    screenHandlers_.tell(false);
}

}  // namespace dy
