#include "sim_core.h"

#include <algorithm>

#include "runtime/runtime.h"

namespace dy {

SimCore::SimCore(Runtime& rt, SimConfig cfg, uint32_t seed)
    : rt_(&rt),
      cfg_(cfg),
      ui_(GameThreadHandoff::open(rt.mainThread)),
      random_(seed ^ 0xAD5u),
      banners_(std::make_unique<BannerLayer>()) {
    rt.overlays.push_back(banners_.get());
    rt.mainThread.setPump([this] { pump(); });
}

SimCore::~SimCore() { detach(); }

// May run twice, once by call and once from the destructor; the second time rt_ is null and the
// rest is skipped. The overlays must drop their pointers before screens_ is cleared, or they would
// point at destroyed screens.
void SimCore::detach() {
    primaryWorker.stop();
    consentWorker.stop();
    secondWorker.stop();
    if (!rt_) return;
    ui_->close();
    rt_->mainThread.setPump({});
    auto& o = rt_->overlays;
    o.erase(std::remove(o.begin(), o.end(), banners_.get()), o.end());
    for (auto& s : screens_) o.erase(std::remove(o.begin(), o.end(), s.get()), o.end());
    screens_.clear();
    rt_ = nullptr;
}

// fill applies to what loadFail leaves over: with loadFail 0.2 and fill 0.5, 20% of loads are
// network errors, 40% are filled and 40% get no fill.
SimCore::LoadOutcome SimCore::drawLoad() {
    std::lock_guard<std::mutex> lock(randomMutex_);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    if (u(random_) < cfg_.loadFail) return LoadOutcome::networkError;
    return u(random_) < cfg_.fill ? LoadOutcome::filled : LoadOutcome::noFill;
}

// With latency 0.3 the delay is 0.15 to 0.45 seconds, or 3 to 9 when slow. The second draw is made
// in either case, so both use up the same two draws.
double SimCore::drawDelay() {
    std::lock_guard<std::mutex> lock(randomMutex_);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    double d = cfg_.latency * (0.5 + u(random_));
    if (u(random_) < cfg_.slow) d *= 20;
    return d;
}

bool SimCore::drawShowThrows() {
    std::lock_guard<std::mutex> lock(randomMutex_);
    // The draw is below 1, so a share of 0 never throws and a share of 1 always does.
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < cfg_.showThrow;
}

uint64_t SimCore::nextResponseNumber() {
    std::lock_guard<std::mutex> lock(randomMutex_);
    return ++responses_;
}

bool SimCore::online() const { return rt_ && (!rt_->platform.services || rt_->platform.services->internetReachable()); }

void SimCore::present(std::unique_ptr<SimScreen> s) {
    if (!rt_) return;
    // Read before the screen is added, so a screen put over another one does not tell the handlers
    // again.
    bool first = screens_.empty();
    rt_->overlays.push_back(s.get());
    screens_.push_back(std::move(s));
    if (first) tellScreens(true);
}

int SimCore::addScreenHandler(std::function<void(bool)> fn) { return screenHandlers_.add(std::move(fn)); }

void SimCore::removeScreenHandler(int token) { screenHandlers_.remove(token); }

void SimCore::tellScreens(bool up) { screenHandlers_.tell(up); }

std::vector<SimScreen*> SimCore::screens() const {
    std::vector<SimScreen*> out;
    for (auto& s : screens_)
        if (!s->finished()) out.push_back(s.get());
    return out;
}

void SimCore::sweep() {
    bool anyBefore = !screens_.empty();
    auto& o = rt_->overlays;
    for (auto it = screens_.begin(); it != screens_.end();) {
        if (!(*it)->finished()) {
            ++it;
            continue;
        }
        o.erase(std::remove(o.begin(), o.end(), it->get()), o.end());
        it = screens_.erase(it);
    }
    // Without anyBefore, the handlers would be told false on every frame that has no screens.
    if (anyBefore && screens_.empty()) tellScreens(false);
}

void SimCore::pump() {
    if (!rt_) return;
    double now = rt_->realTime();
    // One worker after the other, always in this order, so callbacks due in the same frame
    // reach the game in the same order on every run.
    consentWorker.advanceTo(now, settle);
    primaryWorker.advanceTo(now, settle);
    secondWorker.advanceTo(now, settle);
    sweep();
}

}  // namespace dy
