#pragma once
// A web page's ad placement API and consent platform, scripted by the test: it answers as
// the documented API does, between frames (pump), never inside the call that asked, and
// writes down every call it was given.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/web/ad_placement_page.h"

namespace dy::test {

class FakeAdPage : public AdPlacementPage {
public:
    // How the page answers.
    std::string settings = R"({"adNetwork": "web", "publisherId": "ca-pub-1234567890123456",
                               "consentPlatform": "required", "bannerSlot": "1111111111",
                               "bigBannerSlot": "2222222222"})";
    bool tagLoads = true;
    bool consentPlatform = true;
    // What the consent platform says once listened to; none: it has not answered yet.
    std::optional<TcfEvent> storedConsent = TcfEvent{"tcloaded", true, "1111111111"};
    // The breakStatus of each adBreak in turn (the last one repeats); "viewed" and
    // "dismissed" show an ad first, for `adFrames` pumps.
    std::vector<std::string> breakStatuses = {"viewed"};
    int adFrames = 120;
    bool unitsFill = true;
    bool unitsFit = true;  // the screen has room for each unit's size

    // What was asked.
    std::vector<std::string> calls;  // "loadTag", "adConfig", "adBreak next loading screen", ...
    std::optional<AdTag> tag;
    std::optional<bool> nonPersonalizedNow;
    bool adUp = false;      // between beforeAd and afterAd
    int breaksDone = 0;
    std::map<int, bool> unitsShown;  // display unit -> shown
    std::function<void(const TcfEvent&)> consentListener;

    size_t count(const std::string& prefix) const {
        size_t n = 0;
        for (auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }

    // One frame's worth of the page's own work: the answers that are due.
    void pump() {
        std::deque<std::function<void()>> now;
        now.swap(due_);
        for (auto& f : now) f();
        if (ad_ && --ad_->framesLeft <= 0) endAd();
    }

    // The consent platform answers now (a parent tapped its form).
    void answerConsent(const TcfEvent& e) {
        if (consentListener) consentListener(e);
    }

    std::string settingsText() override { return settings; }

    void loadTag(const AdTag& t, std::function<void(bool)> done) override {
        calls.push_back("loadTag");
        tag = t;
        nonPersonalizedNow = t.nonPersonalized;
        later([this, done] { done(tagLoads); });
    }
    void setNonPersonalized(bool on) override {
        calls.push_back("setNonPersonalized");
        nonPersonalizedNow = on;
    }
    void adConfig(bool soundOn, std::function<void()> onReady) override {
        calls.push_back(std::string("adConfig sound ") + (soundOn ? "on" : "off"));
        later([onReady] { onReady(); });
    }
    int adBreak(BreakType type, const std::string& name, AdBreakCalls c) override {
        calls.push_back("adBreak " + std::string(breakTypeName(type)) + " " + name);
        int id = ++lastBreak_;
        std::string status = breakStatuses[std::min<size_t>(breaksDone + pendingBreaks_, breakStatuses.size() - 1)];
        ++pendingBreaks_;
        if (type == BreakType::reward && (status == "viewed" || status == "dismissed")) {
            later([this, c, status] {
                rewardOffered_ = Ad{c, status, adFrames};
                if (c.beforeReward) c.beforeReward();
            });
            return id;
        }
        later([this, c, status] {
            if (status == "viewed" || status == "dismissed") return startAd(Ad{c, status, adFrames});
            finish(c, status);
        });
        return id;
    }
    void showReward(int) override {
        calls.push_back("showReward");
        if (!rewardOffered_) return;
        Ad a = *rewardOffered_;
        rewardOffered_.reset();
        later([this, a] { startAd(a); });
    }
    int addDisplayUnit(const std::string& slot, int w, int h, AdPosition, Area area,
                       std::function<void(std::optional<bool>)> done) override {
        calls.push_back("addDisplayUnit " + slot + " " + std::to_string(w) + "x" + std::to_string(h));
        int id = ++lastUnit_;
        areas[id] = area;
        unitsShown[id] = false;
        later([this, done] {
            if (unitsFit) done(unitsFill);
            else done(std::nullopt);
        });
        return id;
    }
    void showDisplayUnit(int id, bool shown) override { unitsShown[id] = shown; }
    void removeDisplayUnit(int id) override {
        calls.push_back("removeDisplayUnit");
        unitsShown.erase(id);
    }
    bool hasConsentPlatform() override { return consentPlatform; }
    void listenToConsent(std::function<void(const TcfEvent&)> fn) override {
        calls.push_back("listenToConsent");
        consentListener = fn;
        if (storedConsent) later([this] { answerConsent(*storedConsent); });
    }

    std::map<int, Area> areas;

private:
    struct Ad {
        AdBreakCalls calls;
        std::string status;
        int framesLeft;
    };
    void later(std::function<void()> f) { due_.push_back(std::move(f)); }
    void startAd(Ad a) {
        adUp = true;
        if (a.calls.beforeAd) a.calls.beforeAd();
        ad_ = a;
    }
    void endAd() {
        Ad a = *ad_;
        ad_.reset();
        adUp = false;
        if (a.status == "viewed" && a.calls.adViewed) a.calls.adViewed();
        if (a.status == "dismissed" && a.calls.adDismissed) a.calls.adDismissed();
        if (a.calls.afterAd) a.calls.afterAd();
        finish(a.calls, a.status);
    }
    void finish(const AdBreakCalls& c, const std::string& status) {
        ++breaksDone;
        --pendingBreaks_;
        if (c.adBreakDone) c.adBreakDone(status);
    }
    std::deque<std::function<void()>> due_;
    std::optional<Ad> ad_, rewardOffered_;
    int lastBreak_ = 0, lastUnit_ = 0, pendingBreaks_ = 0;
};

}  // namespace dy::test
