#include "web_ads_core.h"

#include <algorithm>

#include "runtime/runtime.h"

namespace dy {

WebAdsCore::WebAdsCore(Runtime& rt, AdPlacementPage& page, WebAdSettings settings)
    : rt_(rt), page_(page), settings_(std::move(settings)) {}

void WebAdsCore::detach() {
    if (!alive_) return;
    std::erase(rt_.overlays, static_cast<Overlay*>(&screen_));
    alive_.reset();
    screenHandlers_.clear();
}

void WebAdsCore::info(const std::string& line) {
    if (alive_) rt_.log.info(line);
}

void WebAdsCore::cover() {
    if (!alive_ || covers_++ > 0) return;
    rt_.overlays.push_back(&screen_);
    tellScreens(true);
}

void WebAdsCore::uncover() {
    if (!alive_ || covers_ == 0 || --covers_ > 0) return;
    std::erase(rt_.overlays, static_cast<Overlay*>(&screen_));
    tellScreens(false);
}

int WebAdsCore::addScreenHandler(std::function<void(bool)> fn) {
    int t = nextToken_++;
    screenHandlers_.emplace_back(t, std::move(fn));
    return t;
}

void WebAdsCore::removeScreenHandler(int token) {
    std::erase_if(screenHandlers_, [token](auto& h) { return h.first == token; });
}

void WebAdsCore::tellScreens(bool up) {
    auto handlers = screenHandlers_;  // a handler may remove itself
    for (auto& [t, fn] : handlers) fn(up);
}

}  // namespace dy
