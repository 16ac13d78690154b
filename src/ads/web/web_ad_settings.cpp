#include "web_ad_settings.h"

#include <nlohmann/json.hpp>
#include <regex>

namespace dy {

namespace {

using json = nlohmann::json;

// Each goes into an address or an attribute of the page, so only its documented form passes.
const std::regex kPublisherId("ca-pub-[0-9]{10,20}");
const std::regex kSlot("[0-9]{6,20}");
const std::regex kFrequencyHint("[0-9]{1,4}(\\.[0-9]{1,3})?s");

}  // namespace

std::optional<std::string> parseWebAdSettings(const std::string& text, WebAdSettings& out) {
    WebAdSettings s;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        out = s;
        return std::nullopt;
    }
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return "ad-settings.json: not JSON";
    if (!doc.is_object()) return "ad-settings.json: expected an object";
    auto text_ = [&](const char* key, std::string& to, const std::regex* form,
                     const char* formName) -> std::optional<std::string> {
        if (!doc.contains(key)) return std::nullopt;
        if (!doc[key].is_string()) return std::string("ad-settings.json: ") + key + ": expected a string";
        std::string v = doc[key];
        if (!v.empty() && form && !std::regex_match(v, *form))
            return std::string("ad-settings.json: ") + key + ": expected " + formName + ", got \"" + v + "\"";
        to = v;
        return std::nullopt;
    };
    auto flag = [&](const char* key, bool& to) -> std::optional<std::string> {
        if (!doc.contains(key)) return std::nullopt;
        if (!doc[key].is_boolean()) return std::string("ad-settings.json: ") + key + ": expected true or false";
        to = doc[key];
        return std::nullopt;
    };
    std::string consent = "required";
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        std::optional<std::string> err;
        if (k == "adNetwork") {
            err = text_("adNetwork", s.adNetwork, nullptr, "");
            if (!err && !s.adNetwork.empty() && s.adNetwork != "web" && s.adNetwork != "sim" && s.adNetwork != "none")
                err = "ad-settings.json: adNetwork: expected one of web, sim, none, got \"" + s.adNetwork + "\"";
        } else if (k == "publisherId") {
            err = text_("publisherId", s.publisherId, &kPublisherId, "ca-pub- and 10 to 20 digits");
        } else if (k == "consentPlatform") {
            err = text_("consentPlatform", consent, nullptr, "");
            if (!err && consent != "required" && consent != "notNeeded")
                err = "ad-settings.json: consentPlatform: expected required or notNeeded, got \"" + consent + "\"";
        } else if (k == "testAds") {
            err = flag("testAds", s.testAds);
        } else if (k == "frequencyHint") {
            err = text_("frequencyHint", s.frequencyHint, &kFrequencyHint, "seconds such as \"30s\"");
        } else if (k == "bannerSlot") {
            err = text_("bannerSlot", s.bannerSlot, &kSlot, "6 to 20 digits");
        } else if (k == "bigBannerSlot") {
            err = text_("bigBannerSlot", s.bigBannerSlot, &kSlot, "6 to 20 digits");
        } else {
            err = "ad-settings.json: " + k + ": not a setting";
        }
        if (err) return err;
    }
    s.consentPlatformRequired = consent == "required";
    out = s;
    return std::nullopt;
}

}  // namespace dy
