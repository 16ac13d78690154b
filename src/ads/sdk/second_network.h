#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dy {

// What the game asks of the second ad network (interstitial and rewarded placements, the
// fallback when the primary network has nothing). Its listener is called on any thread.

enum class ShowCompletionState { completed, skipped, unknown };
std::string_view completionStateName(ShowCompletionState s);

class SecondNetworkListener {
public:
    virtual ~SecondNetworkListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(const std::string& error, const std::string& message) = 0;
    virtual void onAdLoaded(const std::string& placement) = 0;
    virtual void onAdFailedToLoad(const std::string& placement, const std::string& error,
                                  const std::string& message) = 0;
    virtual void onShowStart(const std::string& placement) = 0;
    virtual void onShowClick(const std::string& placement) = 0;
    virtual void onShowFailure(const std::string& placement, const std::string& error, const std::string& message) = 0;
    virtual void onShowComplete(const std::string& placement, ShowCompletionState state) = 0;
};

// Key/value settings under a category, e.g. the user's consent under "gdpr".
struct SecondNetworkMetaData {
    std::string category;
    std::vector<std::pair<std::string, bool>> values;
    void set(std::string key, bool value) { values.emplace_back(std::move(key), value); }
};

class SecondNetwork {
public:
    virtual ~SecondNetwork() = default;
    virtual void initialize(const std::string& gameId, bool testMode, std::shared_ptr<SecondNetworkListener> l) = 0;
    virtual bool isInitialized() const = 0;
    virtual void load(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;
    virtual void setMetaData(const SecondNetworkMetaData& m) = 0;
};

}  // namespace dy
