#pragma once
#include <memory>

#include "ads/sdk/second_network.h"

namespace dy {

// The second network has no web counterpart: it never starts, so the manager's fallback
// placements find nothing and the story goes on without them.
class WebSecondNetwork : public SecondNetwork {
public:
    void initialize(const std::string&, bool, std::shared_ptr<SecondNetworkListener> l) override {
        listener_ = std::move(l);
        if (listener_) listener_->onInitializationFailed("NOT_AVAILABLE", "no second network on the web");
    }
    bool isInitialized() const override { return false; }
    void load(const std::string& placement) override {
        if (listener_) listener_->onAdFailedToLoad(placement, "NOT_INITIALIZED", "no second network on the web");
    }
    void show(const std::string& placement) override {
        if (listener_) listener_->onShowFailure(placement, "NOT_INITIALIZED", "no second network on the web");
    }
    void setMetaData(const SecondNetworkMetaData&) override {}

private:
    std::shared_ptr<SecondNetworkListener> listener_;
};

}  // namespace dy
