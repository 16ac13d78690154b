#include "ad_components.h"

#include <string>
#include <utility>
#include <vector>

#include "ads/ad_calls.h"
#include "ads/consent_controller.h"
#include "runtime/scene_data.h"

namespace dy {

namespace {

// Matching is exact and case-sensitive, and an absent key gives def without consulting the names.
// The accepted names are collected during the search, so a failed one can list them: "Smart" for
// _bannerType matches neither entry and reports: expected one of Banner, SmartBanner, got "Smart".
template <class E>
E choice(Fields& f, std::string_view key, E def, const std::vector<std::pair<const char*, E>>& names) {
    if (!f.has(key)) return def;
    std::string v = f.text(key);
    std::string known;
    for (auto& [name, value] : names) {
        if (v == name) return value;
        known += known.empty() ? name : std::string(", ") + name;
    }
    f.fail(key, "expected one of " + known + ", got \"" + v + "\"");
}

}  // namespace

void registerAdComponents(ComponentRegistry& reg) {
    reg.add<AdCalls>([](AdCalls& c, Fields& f) {
        c.TestAds = f.flag("TestAds", c.TestAds);
        c.TwoBanners = f.flag("TwoBanners", c.TwoBanners);
        c._bannerType = choice<AdSizes>(f, "_bannerType", c._bannerType,
                                        {{"Banner", AdSizes::Banner}, {"SmartBanner", AdSizes::SmartBanner}});
        c._bannerPosition1 = choice(f, "_bannerPosition1", c._bannerPosition1, adPositionNames());
        c._bannerPosition2 = choice(f, "_bannerPosition2", c._bannerPosition2, adPositionNames());
        c.Admob_Banner_Android1 = f.text("Admob_Banner_Android1", c.Admob_Banner_Android1);
        c.Admob_Banner_Android2 = f.text("Admob_Banner_Android2", c.Admob_Banner_Android2);
        c.Admob_Interstitial_Android = f.text("Admob_Interstitial_Android", c.Admob_Interstitial_Android);
        c.Admob_Big_Banner_Android = f.text("Admob_Big_Banner_Android", c.Admob_Big_Banner_Android);
        c.Admob_Rewarded_Android = f.text("Admob_Rewarded_Android", c.Admob_Rewarded_Android);
        c.Admob_App_Open_ID1 = f.text("Admob_App_Open_ID1", c.Admob_App_Open_ID1);
        c.KelvoIdAndroid = f.text("KelvoIdAndroid", c.KelvoIdAndroid);
        c.myIntPlacementId = f.text("myIntPlacementId", c.myIntPlacementId);
        c.myRewPlacementId = f.text("myRewPlacementId", c.myRewPlacementId);
        c.tagForChildDirectedTreatment =
            choice<ChildDirectedTag>(f, "tagForChildDirectedTreatment", c.tagForChildDirectedTreatment,
                                     {{"unspecified", ChildDirectedTag::unspecified},
                                      {"yes", ChildDirectedTag::yes},
                                      {"no", ChildDirectedTag::no}});
        c.tagForUnderAgeOfConsent = f.flag("tagForUnderAgeOfConsent", c.tagForUnderAgeOfConsent);
        c.maxAdContentRating = choice<MaxAdContentRating>(f, "maxAdContentRating", c.maxAdContentRating,
                                                          {{"unspecified", MaxAdContentRating::unspecified},
                                                           {"G", MaxAdContentRating::G},
                                                           {"PG", MaxAdContentRating::PG},
                                                           {"T", MaxAdContentRating::T},
                                                           {"MA", MaxAdContentRating::MA}});
        c.nonPersonalizedAds = f.flag("nonPersonalizedAds", c.nonPersonalizedAds);
        c.familiesPolicy = f.flag("familiesPolicy", c.familiesPolicy);
        c.appOpenOnForeground = f.flag("appOpenOnForeground", c.appOpenOnForeground);
        c.adNetwork = choice<AdNetworkChoice>(f, "adNetwork", c.adNetwork,
                                              {{"sim", AdNetworkChoice::sim}, {"none", AdNetworkChoice::none}, {"web", AdNetworkChoice::web}});
        if (!f.has("_consentController")) f.fail("_consentController", "missing");
        f.object("_consentController", c._consentController);
    });
    reg.add<ConsentController>([](ConsentController& c, Fields& f) {
        f.object("errorPopup", c.errorPopup);
        f.object("errorText", c.errorText);
    });
}

}  // namespace dy
