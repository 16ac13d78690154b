#include "ad_settings.h"

#include <utility>

#include "ads/ad_calls.h"

namespace dy {

namespace {

const std::string kAdManager(AdCalls::kTypeName);
constexpr const char* kConsentField = "_consentController";
// What a unit id still says before the publisher has put the real one in.
constexpr const char* kPlaceholderMark = "REPLACE";

}  // namespace

std::optional<std::string> loadAdSettings(const std::string& file, const ComponentRegistry& reg, AdSettings& out) {
    const ComponentRegistry::Entry* entry = reg.find(kAdManager);
    if (!entry) return file + ": the game has no ad manager to set";
    try {
        json doc = readJsonFile(file, file);
        LoadContext ctx{file, "", nullptr, {}, {}, 0};
        Fields top(doc, "", ctx);
        const json* fields = top.raw(kAdManager);
        top.finish();  // nothing but the ad manager may be set here
        if (!fields) top.fail(kAdManager, "missing (the ad manager's fields to set)");
        if (!fields->is_object()) top.fail(kAdManager, "expected an object");
        if (fields->contains(kConsentField))
            ctx.fail(std::string(kAdManager) + "." + kConsentField, "names an object of the boot screen, not a setting");
        // Checked by the component's own rules, on a manager of its own that never runs: the
        // object reference it needs is one the boot screen has.
        json checked = *fields;
        checked[kConsentField] = "ConsentController";
        auto probe = entry->make();
        Fields f(checked, kAdManager, ctx);
        entry->configure(*probe, f);
        f.finish();
        out.file = file;
        out.fields = *fields;
        out.placeholders.clear();
        for (auto it = fields->begin(); it != fields->end(); ++it)
            if (it->is_string() && it->get<std::string>().find(kPlaceholderMark) != std::string::npos)
                out.placeholders += (out.placeholders.empty() ? "" : ", ") + it.key();
    } catch (const SceneDataError& e) {
        return e.what();
    }
    return std::nullopt;
}

std::optional<std::string> bootAdNetwork(const std::string& bootFile) {
    try {
        json doc = readJsonFile(bootFile, bootFile);
        for (const json& o : doc.value("objects", json::array())) {
            if (!o.is_object()) continue;
            for (const json& c : o.value("components", json::array()))
                if (c.is_object() && c.value("type", json()) == kAdManager && c.contains("adNetwork") &&
                    c["adNetwork"].is_string())
                    return c["adNetwork"].get<std::string>();
        }
    } catch (const std::exception&) {
        // A damaged boot screen is reported when it loads.
    }
    return std::nullopt;
}

std::string chooseAdNetwork(const std::string& commandLine, const AdSettings& settings,
                            const std::string& embeddingDefault, const std::optional<std::string>& boot) {
    if (!commandLine.empty()) return commandLine;
    if (auto it = settings.fields.find("adNetwork"); it != settings.fields.end() && it->is_string())
        return it->get<std::string>();
    if (!embeddingDefault.empty()) return embeddingDefault;
    return boot.value_or("sim");
}

void layOverAdCalls(ComponentRegistry& reg, const json& fields) {
    const ComponentRegistry::Entry* entry = reg.find(kAdManager);
    if (!entry) return;
    ComponentRegistry::Entry own = *entry;
    reg.add<AdCalls>([own, fields](AdCalls& c, Fields& f) {
        own.configure(c, f);
        if (fields.empty()) return;
        // The reference is boot.json's own: what is laid over it is settings alone.
        json over = fields;
        over[kConsentField] = f.text(kConsentField);
        Fields g(over, f.path(), f.ctx());
        own.configure(c, g);
        g.finish();
    });
}

}  // namespace dy
