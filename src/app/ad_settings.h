#pragma once
#include <optional>
#include <string>

#include "runtime/scene_data.h"

namespace dy {

// What the app lays over the ad manager's own scene data (boot.json's `AdCalls`): a store
// configuration file (`--settings FILE`, for example data/store-families.json) and the
// command line's `--ad-network`. The file holds one object, `AdCalls`, with any of that
// component's fields but `_consentController` (an object of the boot screen, no setting).
struct AdSettings {
    std::string file;                 // where the fields came from, for the log
    json fields = json::object();     // the AdCalls fields to lay over boot.json's
    std::string placeholders;         // unit ids still to be filled in, comma-separated
};

// Reads and checks a settings file against the component's own rules; on a mistake returns
// one line, "file: path.to.field: what is wrong".
std::optional<std::string> loadAdSettings(const std::string& file, const ComponentRegistry& reg, AdSettings& out);

// The ad network boot.json's AdCalls names ("sim" or "none"), or nothing when the file or
// the field is not there. Only a peek: the boot screen's own load reports a bad value.
std::optional<std::string> bootAdNetwork(const std::string& bootFile);

// The command line wins over the settings file, then the embedding's default, then
// boot.json; "sim" when none of them says. Empty strings say nothing.
std::string chooseAdNetwork(const std::string& commandLine, const AdSettings& settings,
                            const std::string& embeddingDefault, const std::optional<std::string>& boot);

// From now on every AdCalls the registry builds takes its scene data's fields and then
// these over them.
void layOverAdCalls(ComponentRegistry& reg, const json& fields);

}  // namespace dy
