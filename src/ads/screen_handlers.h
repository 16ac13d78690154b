#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace dy {

// Who is told when an ad network's own screen (a full-screen ad, a consent form) goes up
// over the game and when it has gone: MobileAds::addScreenHandler's list, for each network.
class ScreenHandlers {
public:
    int add(std::function<void(bool up)> fn) {
        int t = next_++;
        handlers_.emplace_back(t, std::move(fn));
        return t;
    }
    void remove(int token) {
        std::erase_if(handlers_, [token](auto& h) { return h.first == token; });
    }
    void tell(bool up) const {
        auto handlers = handlers_;  // a handler may remove itself
        for (auto& [t, fn] : handlers) fn(up);
    }
    void clear() { handlers_.clear(); }

private:
    std::vector<std::pair<int, std::function<void(bool)>>> handlers_;
    int next_ = 1;
};

}  // namespace dy
