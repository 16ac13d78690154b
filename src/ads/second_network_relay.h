#pragma once
#include <memory>
#include <string>

#include "ads/game_thread_handoff.h"
#include "ads/sdk/second_network.h"

namespace dy {

// The listener handed to the second network: each of its calls, which come on the
// network's own thread, is passed on to `target` on the game thread.
class SecondNetworkRelay final : public SecondNetworkListener {
public:
    SecondNetworkRelay(std::shared_ptr<GameThreadHandoff> door, SecondNetworkListener& target)
        : door_(std::move(door)), target_(&target) {}

    void onInitializationComplete() override {
        door_->post([t = target_] { t->onInitializationComplete(); });
    }
    void onInitializationFailed(const std::string& error, const std::string& message) override {
        door_->post([t = target_, error, message] { t->onInitializationFailed(error, message); });
    }
    void onAdLoaded(const std::string& placement) override {
        door_->post([t = target_, placement] { t->onAdLoaded(placement); });
    }
    void onAdFailedToLoad(const std::string& placement, const std::string& error, const std::string& message) override {
        door_->post([t = target_, placement, error, message] { t->onAdFailedToLoad(placement, error, message); });
    }
    void onShowStart(const std::string& placement) override {
        door_->post([t = target_, placement] { t->onShowStart(placement); });
    }
    void onShowClick(const std::string& placement) override {
        door_->post([t = target_, placement] { t->onShowClick(placement); });
    }
    void onShowFailure(const std::string& placement, const std::string& error, const std::string& message) override {
        door_->post([t = target_, placement, error, message] { t->onShowFailure(placement, error, message); });
    }
    void onShowComplete(const std::string& placement, ShowCompletionState state) override {
        door_->post([t = target_, placement, state] { t->onShowComplete(placement, state); });
    }

private:
    std::shared_ptr<GameThreadHandoff> door_;
    SecondNetworkListener* target_;  // reached only on the game thread, while the door is open
};

}  // namespace dy
