#include "app/web/page_options.h"

#include <charconv>

namespace dy {

PageOptions defaultPageOptions() {
    PageOptions o;
    o.game.adNetworkDefault = kPageAdNetwork;
    return o;
}

std::optional<std::string> parsePageOptions(const std::vector<std::pair<std::string, std::string>>& pairs, PageOptions& out) {
    static const char* const kFlags[] = {"autoplay", "offline", "trace"};
    static const char* const kValued[] = {"scene", "seed", "ads", "ends", "laps"};
    std::vector<std::string> args;
    for (const auto& [name, value] : pairs) {
        for (const char* f : kFlags)
            if (name == f) args.push_back("--" + name);
        for (const char* v : kValued)
            if (name == v) {
                if (value.empty()) return "?" + name + " needs a value";
                args.push_back("--" + name);
                args.push_back(value);
            }
        if (name == "ads-network") {
            args.push_back("--ad-network");
            args.push_back(value);
        }
        if (name == "settings") {
            // Only configurations the data ships; the address never names a file.
            if (value != "store-families") return "?settings wants store-families, got \"" + value + "\"";
            out.settings = value;
        }
        if (name == "log") out.log = true;
        if (name == "steps") {
            int n = 0;
            auto r = std::from_chars(value.data(), value.data() + value.size(), n);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || n < 1 || n > 64)
                return "?steps wants a whole number from 1 to 64, got \"" + value + "\"";
            out.steps = n;
        }
        if (name == "texture-mb") {
            int n = 0;
            auto r = std::from_chars(value.data(), value.data() + value.size(), n);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || n < 8 || n > 4096)
                return "?texture-mb wants a whole number from 8 to 4096, got \"" + value + "\"";
            out.textureBudgetMB = n;
        }
    }
    if (auto err = parseCommandLine(args, out.game)) return err;
    out.game.adNetworkDefault = kPageAdNetwork;
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> splitPageQuery(const std::string& lines) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        std::string line = lines.substr(start, end - start);
        size_t tab = line.find('\t');
        if (!line.empty()) out.emplace_back(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
        start = end + 1;
    }
    return out;
}

}  // namespace dy
