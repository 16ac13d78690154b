#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "ads/sdk/second_network.h"
#include "sim_core.h"

namespace dy {

// The simulated second network: skippable video placements. Closing one before it has
// run its length reports it as skipped.
class SimSecondNetwork : public SecondNetwork {
public:
    explicit SimSecondNetwork(std::shared_ptr<SimCore> core);

    void initialize(const std::string& gameId, bool testMode, std::shared_ptr<SecondNetworkListener> l) override;
    bool isInitialized() const override { return initialized_.load(); }
    void load(const std::string& placement) override;
    void show(const std::string& placement) override;
    void setMetaData(const SecondNetworkMetaData& m) override;

    // What the game has set, for tests.
    std::vector<SecondNetworkMetaData> metaData() const;
    bool testMode() const;
    bool loaded(const std::string& placement) const;

private:
    std::shared_ptr<SecondNetworkListener> listener() const;

    std::shared_ptr<SimCore> core_;
    std::atomic<bool> initialized_{false};
    mutable std::mutex mutex_;
    std::shared_ptr<SecondNetworkListener> listener_;
    bool testMode_ = false;
    std::set<std::string> loaded_;
    std::vector<SecondNetworkMetaData> meta_;
};

}  // namespace dy
