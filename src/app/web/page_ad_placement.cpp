#include "app/web/page_ad_placement.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {

dy::PageAdPlacement* current = nullptr;

// Every answer of the page's script comes back as (call number, kind, detail).
EM_JS(void, dy_ad_glue, (), {
    if (Module.adGlue) return;
    Module.adGlue = function(id, kind, detail) {
        var k = String(kind), d = detail === undefined || detail === null ? "" : String(detail);
        var kn = lengthBytesUTF8(k) + 1, dn = lengthBytesUTF8(d) + 1;
        var kp = _malloc(kn), dp = _malloc(dn);
        stringToUTF8(k, kp, kn);
        stringToUTF8(d, dp, dn);
        try {
            _dy_web_ad_event(id, kp, dp);
        } finally {
            _free(kp);
            _free(dp);
        }
    };
});

EM_JS(char*, dy_ad_settings_text, (), {
    var s = Module.adPage && Module.adPage.settingsText ? String(Module.adPage.settingsText() || "") : "";
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

EM_JS(void, dy_ad_load_tag, (int id, const char* tagJson), {
    var tag = JSON.parse(UTF8ToString(tagJson));
    if (!Module.adPage) return Module.adGlue(id, "tag", "0");
    Module.adPage.loadTag(tag, function(loaded) { Module.adGlue(id, "tag", loaded ? "1" : "0"); });
});

EM_JS(void, dy_ad_set_npa, (int on), {
    if (Module.adPage) Module.adPage.setNonPersonalized(!!on);
});

EM_JS(void, dy_ad_config, (int id, int soundOn), {
    if (Module.adPage) Module.adPage.adConfig(!!soundOn, function() { Module.adGlue(id, "ready", ""); });
});

EM_JS(int, dy_ad_break, (int id, const char* type, const char* name), {
    var t = UTF8ToString(type);
    var calls = {};
    ["beforeAd", "afterAd", "beforeReward", "adDismissed", "adViewed"].forEach(function(c) {
        calls[c] = function() { Module.adGlue(id, c, ""); };
    });
    calls.adBreakDone = function(status) { Module.adGlue(id, "adBreakDone", status); };
    if (!Module.adPage) {
        calls.adBreakDone("notReady");
        return 0;
    }
    return Module.adPage.adBreak(t, UTF8ToString(name), calls) | 0;
});

EM_JS(void, dy_ad_show_reward, (int id), {
    if (Module.adPage) Module.adPage.showReward(id);
});

EM_JS(int, dy_ad_add_unit, (int id, const char* slot, int w, int h, const char* pos, float x, float y, float aw, float ah), {
    if (!Module.adPage) {
        Module.adGlue(id, "unit", "0");
        return 0;
    }
    return Module.adPage.addDisplayUnit(UTF8ToString(slot), w, h, UTF8ToString(pos), {x: x, y: y, w: aw, h: ah},
                                        function(filled) {
                                            Module.adGlue(id, "unit", filled === null ? "-" : filled ? "1" : "0");
                                        }) | 0;
});

EM_JS(void, dy_ad_show_unit, (int id, int shown), {
    if (Module.adPage) Module.adPage.showDisplayUnit(id, !!shown);
});

EM_JS(void, dy_ad_remove_unit, (int id), {
    if (Module.adPage) Module.adPage.removeDisplayUnit(id);
});

EM_JS(int, dy_ad_has_cmp, (), {
    return Module.adPage && Module.adPage.hasConsentPlatform() ? 1 : 0;
});

EM_JS(void, dy_ad_listen_consent, (int id), {
    if (!Module.adPage) return;
    Module.adPage.listenToConsent(function(ev) { Module.adGlue(id, "tcf", JSON.stringify(ev || {})); });
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void dy_web_ad_event(int id, const char* kind, const char* detail) {
    if (current) current->answer(id, kind ? kind : "", detail ? detail : "");
}

namespace dy {

PageAdPlacement::PageAdPlacement() {
    current = this;
    dy_ad_glue();
}

PageAdPlacement::~PageAdPlacement() {
    if (current == this) current = nullptr;
}

void PageAdPlacement::answer(int id, const std::string& kind, const std::string& detail) {
    auto it = waiting_.find(id);
    if (it == waiting_.end()) return;
    Handler h = it->second;  // the handler may end its own call
    h(kind, detail);
}

std::string PageAdPlacement::settingsText() {
    char* p = dy_ad_settings_text();
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

void PageAdPlacement::loadTag(const AdTag& tag, std::function<void(bool)> done) {
    nlohmann::json j = {{"publisherId", tag.publisherId},     {"childDirected", tag.childDirected},
                        {"underAgeOfConsent", tag.underAgeOfConsent}, {"nonPersonalized", tag.nonPersonalized},
                        {"test", tag.test},                   {"frequencyHint", tag.frequencyHint}};
    int id = nextId_++;
    waiting_[id] = [this, id, done](const std::string&, const std::string& d) {
        waiting_.erase(id);
        done(d == "1");
    };
    dy_ad_load_tag(id, j.dump().c_str());
}

void PageAdPlacement::setNonPersonalized(bool on) { dy_ad_set_npa(on ? 1 : 0); }

void PageAdPlacement::adConfig(bool soundOn, std::function<void()> onReady) {
    int id = nextId_++;
    waiting_[id] = [this, id, onReady](const std::string&, const std::string&) {
        waiting_.erase(id);
        if (onReady) onReady();
    };
    dy_ad_config(id, soundOn ? 1 : 0);
}

int PageAdPlacement::adBreak(BreakType type, const std::string& name, AdBreakCalls calls) {
    int id = nextId_++;
    waiting_[id] = [this, id, calls](const std::string& kind, const std::string& detail) {
        auto call = [](const std::function<void()>& f) {
            if (f) f();
        };
        if (kind == "beforeAd") call(calls.beforeAd);
        else if (kind == "afterAd") call(calls.afterAd);
        else if (kind == "beforeReward") call(calls.beforeReward);
        else if (kind == "adDismissed") call(calls.adDismissed);
        else if (kind == "adViewed") call(calls.adViewed);
        else if (kind == "adBreakDone") {
            waiting_.erase(id);  // it is the break's last word
            pageIds_.erase(id);
            if (calls.adBreakDone) calls.adBreakDone(detail);
        }
    };
    int onPage = dy_ad_break(id, std::string(breakTypeName(type)).c_str(), name.c_str());
    if (waiting_.count(id)) pageIds_[id] = onPage;  // a break may be over before it returns
    return id;
}

// The page numbers its breaks and units itself; the network knows ours.
int PageAdPlacement::pageId(int id) const {
    auto it = pageIds_.find(id);
    return it == pageIds_.end() ? 0 : it->second;
}

void PageAdPlacement::showReward(int id) { dy_ad_show_reward(pageId(id)); }

int PageAdPlacement::addDisplayUnit(const std::string& slot, int w, int h, AdPosition pos, Area area,
                                    std::function<void(std::optional<bool>)> done) {
    int id = nextId_++;
    waiting_[id] = [this, id, done](const std::string&, const std::string& d) {
        waiting_.erase(id);
        if (done) done(d == "-" ? std::nullopt : std::optional<bool>(d == "1"));
    };
    pageIds_[id] = dy_ad_add_unit(id, slot.c_str(), w, h, dy::adPositionName(pos), area.x, area.y, area.w, area.h);
    return id;
}

void PageAdPlacement::showDisplayUnit(int id, bool shown) { dy_ad_show_unit(pageId(id), shown ? 1 : 0); }

void PageAdPlacement::removeDisplayUnit(int id) {
    waiting_.erase(id);
    dy_ad_remove_unit(pageId(id));
    pageIds_.erase(id);
}

bool PageAdPlacement::hasConsentPlatform() { return dy_ad_has_cmp() != 0; }

void PageAdPlacement::listenToConsent(std::function<void(const TcfEvent&)> fn) {
    int id = nextId_++;
    waiting_[id] = [fn](const std::string&, const std::string& detail) {
        nlohmann::json j = nlohmann::json::parse(detail, nullptr, false);
        if (!j.is_object()) return;
        TcfEvent e;
        e.eventStatus = j.value("eventStatus", "");
        if (j.contains("gdprApplies") && j["gdprApplies"].is_boolean()) e.gdprApplies = j["gdprApplies"].get<bool>();
        e.purposeConsents = j.value("purposeConsents", "");
        if (fn) fn(e);
    };
    dy_ad_listen_consent(id);
}

}  // namespace dy
