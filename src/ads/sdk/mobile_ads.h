#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dy {

// What the game asks of the primary ad network and what it relies on. The simulated
// network (ads/sim) serves it on desktop and in tests; a phone build puts a thin bridge to
// the network's own SDK behind it. Callbacks may arrive on any thread.

struct AdError {
    int code = 0;
    std::string message;
};

enum class BannerSize { banner, smartBanner, mediumRectangle };
enum class AdPosition { top, bottom, topLeft, topRight, bottomLeft, bottomRight, center };
// The positions by the names scene data and the page use for them.
const std::vector<std::pair<const char*, AdPosition>>& adPositionNames();
const char* adPositionName(AdPosition p);
enum class ScreenOrientation { landscapeLeft };
enum class AppState { foreground, background };
std::string_view appStateName(AppState s);

// Tags the network applies to every ad request.
enum class ChildDirectedTag { unspecified, yes, no };
// The most mature content an ad may carry (general, parental guidance, teen, mature).
enum class MaxAdContentRating { unspecified, G, PG, T, MA };
struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
    ChildDirectedTag tagForChildDirectedTreatment = ChildDirectedTag::unspecified;
    bool tagForUnderAgeOfConsent = false;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::unspecified;
    // Every request asks for ads that are not chosen from what is known about the user.
    bool nonPersonalizedAds = false;
};

// Present when the start succeeded; the per-adapter states are for the log only.
struct InitializationStatus {
    std::string summary;
};

struct Reward {
    std::string type;
    double amount = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    // Shows itself when it has loaded, unless hidden before.
    virtual void load() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    virtual void onLoaded(std::function<void()> fn) = 0;
    virtual void onLoadFailed(std::function<void(AdError)> fn) = 0;
};

// A loaded full-screen ad: shown at most once. show() may throw.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual bool canShow() const = 0;
    virtual void destroy() = 0;
    virtual std::string responseInfo() const = 0;
    virtual void onClosed(std::function<void()> fn) = 0;
    virtual void onFailedToShow(std::function<void(AdError)> fn) = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    virtual void show(std::function<void(Reward)> onEarned) = 0;
};

class AppOpenAd : public FullScreenAd {
public:
    virtual void show() = 0;
};

template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

class MobileAds {
public:
    virtual ~MobileAds() = default;
    // Pauses the app while a full-screen ad shows; only iOS honours it.
    virtual void setAppPauseOnBackground(bool on) = 0;
    virtual void setRaiseAdEventsOnGameThread(bool on) = 0;
    virtual void setRequestConfiguration(const RequestConfiguration& c) = 0;
    // The status is missing when the start failed.
    virtual void initialize(std::function<void(std::optional<InitializationStatus>)> done) = 0;

    // A hidden banner stays out of sight when it loads, until show().
    virtual std::unique_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size, AdPosition pos,
                                                     bool hidden = false) = 0;
    virtual void loadInterstitial(const std::string& unitId, AdLoadCallback<InterstitialAd> done) = 0;
    virtual void loadRewarded(const std::string& unitId, AdLoadCallback<RewardedAd> done) = 0;
    virtual void loadAppOpen(const std::string& unitId, ScreenOrientation o, AdLoadCallback<AppOpenAd> done) = 0;

    virtual void openAdInspector(std::function<void(std::optional<AdError>)> done) = 0;

    // The app going to the background and coming back. Returns a token for removal.
    virtual int addAppStateHandler(std::function<void(AppState)> fn) = 0;
    virtual void removeAppStateHandler(int token) = 0;

    // Told true when one of the SDKs' own screens (a full-screen ad, the consent form)
    // covers the game and false when it has gone; a bridge pauses the game's sound on it.
    virtual int addScreenHandler(std::function<void(bool up)> fn) = 0;
    virtual void removeScreenHandler(int token) = 0;
};

}  // namespace dy
