#pragma once
#include <functional>
#include <map>
#include <string>

#include "ads/web/ad_placement_page.h"

namespace dy {

// The page's ad placement API and consent platform as web/ad_page.js offers them
// (Module.adPage): each call goes to the page's script, each answer comes back through
// dy_web_ad_event, on the page's one thread.
class PageAdPlacement : public AdPlacementPage {
public:
    PageAdPlacement();
    ~PageAdPlacement() override;

    std::string settingsText() override;
    void loadTag(const AdTag& tag, std::function<void(bool)> done) override;
    void setNonPersonalized(bool on) override;
    void adConfig(bool soundOn, std::function<void()> onReady) override;
    int adBreak(BreakType type, const std::string& name, AdBreakCalls calls) override;
    void showReward(int id) override;
    int addDisplayUnit(const std::string& slot, int w, int h, AdPosition pos, Area area,
                       std::function<void(std::optional<bool>)> done) override;
    void showDisplayUnit(int id, bool shown) override;
    void removeDisplayUnit(int id) override;
    bool hasConsentPlatform() override;
    void listenToConsent(std::function<void(const TcfEvent&)> fn) override;

    // An answer of the page's: `kind` of the call numbered `id`.
    void answer(int id, const std::string& kind, const std::string& detail);

private:
    using Handler = std::function<void(const std::string& kind, const std::string& detail)>;
    int pageId(int id) const;
    std::map<int, Handler> waiting_;
    std::map<int, int> pageIds_;  // our number -> the page's, for breaks and units
    int nextId_ = 1;
};

}  // namespace dy
