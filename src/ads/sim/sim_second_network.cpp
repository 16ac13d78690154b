/*
 * Answers initialize, load and show by queuing listener calls on the core's secondWorker, so a
 * result arrives later and not inside the request. A placement enters loaded_ when a load is
 * filled and leaves it when a show takes it, so every show needs a load of its own. mutex_ guards
 * the listener, the test mode, the loaded set and the metadata, and it is released before the
 * listener is called, so a callback may call back into this object.
 */
#include "sim_second_network.h"

#include "fullscreen_ad_screen.h"

namespace dy {

SimSecondNetwork::SimSecondNetwork(std::shared_ptr<SimCore> core) : core_(std::move(core)) {}

// Returns a copy of the pointer, so a request and its queued jobs keep their listener alive even
// if initialize replaces it meanwhile.
std::shared_ptr<SecondNetworkListener> SimSecondNetwork::listener() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return listener_;
}

void SimSecondNetwork::initialize(const std::string& gameId, bool testMode, std::shared_ptr<SecondNetworkListener> l) {
    SimCore* c = core_.get();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored before the null check below: passing null removes the earlier listener, and load
        // and show then return without queuing anything.
        listener_ = l;
        testMode_ = testMode;
    }
    if (!l) return;
    std::string error, message;
    // The first match wins, so an empty game id is reported as such even when offline. If no
    // branch is taken, error stays unset, which the job reads as success.
    if (gameId.empty())
        error = "INVALID_ARGUMENT", message = "The game id is empty.";
    else if (!c->config().secondOk)
        error = "INTERNAL_ERROR", message = "Simulated start failure.";
    else if (!c->online())
        error = "INTERNAL_ERROR", message = "No network connection.";
    // The outcome is settled now and copied into the job, so losing the connection during the
    // delay changes nothing. The job uses this object, which must still exist when it runs.
    c->secondWorker.after(c->drawDelay(), [this, l, error, message] {
        if (!error.empty()) {
            l->onInitializationFailed(error, message);
            return;
        }
        // Set before the callback, so a load made from inside onInitializationComplete is
        // accepted.
        initialized_ = true;
        l->onInitializationComplete();
    });
}

void SimSecondNetwork::load(const std::string& placement) {
    SimCore* c = core_.get();
    auto l = listener();
    if (!l) return;
    double delay = c->drawDelay();
    if (!initialized_) {
        c->secondWorker.after(delay, [l, placement] {
            l->onAdFailedToLoad(placement, "NOT_INITIALIZED", "The network has not started.");
        });
        return;
    }
    // Decided at request time; when offline, drawLoad is not called at all.
    SimCore::LoadOutcome o = c->online() ? c->drawLoad() : SimCore::LoadOutcome::networkError;
    c->secondWorker.after(delay, [this, l, placement, o] {
        if (o == SimCore::LoadOutcome::filled) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Inserted before onAdLoaded, so a show from that callback finds it. Loading a
                // placement twice leaves one entry, good for one show.
                loaded_.insert(placement);
            }
            l->onAdLoaded(placement);
        } else {
            l->onAdFailedToLoad(placement, o == SimCore::LoadOutcome::noFill ? "NO_FILL" : "NETWORK_ERROR",
                                o == SimCore::LoadOutcome::noFill ? "No fill." : "Network error.");
        }
    });
}

void SimSecondNetwork::show(const std::string& placement) {
    SimCore* c = core_.get();
    auto l = listener();
    if (!l) return;
    bool ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Test and erase share one lock, so two simultaneous shows cannot both use the same load.
        // A show refused because the core is not attached leaves the placement loaded.
        ready = initialized_ && loaded_.count(placement) > 0 && c->attached();
        if (ready) loaded_.erase(placement);
    }
    if (!ready) {
        c->secondWorker.after(c->drawDelay(), [l, placement] {
            l->onShowFailure(placement, "NOT_READY", "The placement is not ready.");
        });
        return;
    }
    // The placement has already left loaded_ here, so it must be loaded again after this failure.
    if (c->drawShowThrows()) {
        c->secondWorker.after(c->drawDelay(), [l, placement] {
            l->onShowFailure(placement, "VIDEO_PLAYER_ERROR", "Simulated show failure.");
        });
        return;
    }
    FullScreenAdScreen::Content content{"Kelvo", "Video", placement, c->config().closeAfter, c->config().rewardAfter};
    FullScreenAdScreen::Events ev;
    ev.closed = [c, l, placement](bool watched) {
        auto state = watched ? ShowCompletionState::completed : ShowCompletionState::skipped;
        // The report follows after a fifth of a drawn delay: a draw of 0.5 seconds gives 0.1.
        c->secondWorker.after(c->drawDelay() * 0.2, [l, placement, state] { l->onShowComplete(placement, state); });
    };
    ev.clicked = [c, l, placement] { c->secondWorker.after(0, [l, placement] { l->onShowClick(placement); }); };
    c->present(std::make_unique<FullScreenAdScreen>(std::move(content), std::move(ev)));
    c->secondWorker.after(0, [l, placement] { l->onShowStart(placement); });
}

void SimSecondNetwork::setMetaData(const SecondNetworkMetaData& m) {
    std::lock_guard<std::mutex> lock(mutex_);
    meta_.push_back(m);
}

std::vector<SecondNetworkMetaData> SimSecondNetwork::metaData() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return meta_;
}

bool SimSecondNetwork::testMode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return testMode_;
}

bool SimSecondNetwork::loaded(const std::string& placement) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loaded_.count(placement) > 0;
}

}  // namespace dy
