#pragma once
#include "ads/screen_handlers.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "ads/game_thread_handoff.h"
#include "banner_layer.h"
#include "sim_config.h"
#include "sim_screen.h"
#include "sim_worker.h"

namespace dy {

class Runtime;

// What the three simulated SDKs share: their behaviour, the seeded random draws, their
// worker threads and the screens they put over the game. The SDKs call back from their
// workers, as real ones do from theirs; their own screen work is handed to the game thread.
class SimCore {
public:
    SimCore(Runtime& rt, SimConfig cfg, uint32_t seed);
    ~SimCore();
    SimCore(const SimCore&) = delete;
    SimCore& operator=(const SimCore&) = delete;

    const SimConfig& config() const { return cfg_; }

    // Seeded draws, made on the game thread when a request is made, so a run repeats.
    enum class LoadOutcome { filled, noFill, networkError };
    LoadOutcome drawLoad();
    double drawDelay();
    bool drawShowThrows();
    uint64_t nextResponseNumber();

    // Game thread.
    bool attached() const { return rt_ != nullptr; }
    bool online() const;
    void present(std::unique_ptr<SimScreen> s);
    BannerLayer* banners() { return banners_.get(); }
    std::vector<SimScreen*> screens() const;  // shown and not yet finished
    // Moves the workers on to the game's real time and hands over what came due.
    void pump();
    // Ends the workers and takes the screens off the game; the SDKs then do nothing.
    void detach();

    // Told true when the first of its screens goes up and false when the last has gone,
    // on the game thread.
    int addScreenHandler(std::function<void(bool)> fn);
    void removeScreenHandler(int token);

    // Any thread: runs `fn` on the game thread at the start of the next frame.
    void onGameThread(std::function<void()> fn) { ui_->post(std::move(fn)); }

    // Waits for due callbacks in pump() (repeatable runs); off lets the workers race the
    // game thread, which the thread-safety tests want.
    bool settle = true;

    SimWorker primaryWorker, consentWorker, secondWorker;

private:
    void sweep();
    void tellScreens(bool up);
    Runtime* rt_;
    ScreenHandlers screenHandlers_;
    SimConfig cfg_;
    std::shared_ptr<GameThreadHandoff> ui_;
    std::mutex randomMutex_;
    std::mt19937 random_;
    uint64_t responses_ = 0;
    std::unique_ptr<BannerLayer> banners_;
    std::vector<std::unique_ptr<SimScreen>> screens_;
};

}  // namespace dy
