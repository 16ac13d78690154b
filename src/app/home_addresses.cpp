#include "home_addresses.h"

#include <cctype>

namespace dy {

namespace {

bool hasScheme(const std::string& a) {
    size_t colon = a.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(a[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(a[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

std::string resolveAddress(const std::string& home, const std::string& address) {
    if (home.empty() || address.empty() || hasScheme(address)) return address;
    // The folder of the home address: its query and fragment go, then the last name.
    std::string base = home.substr(0, home.find_first_of("?#"));
    size_t slash = base.rfind('/');
    size_t authority = base.find("://");
    if (slash == std::string::npos || (authority != std::string::npos && slash < authority + 3))
        base += '/';  // "https://host" alone
    else
        base.resize(slash + 1);
    if (address[0] == '/') {
        // From the root of the home's site.
        size_t root = authority == std::string::npos ? 0 : base.find('/', authority + 3);
        return base.substr(0, root == std::string::npos ? base.size() : root) + address;
    }
    return base + address;
}

}  // namespace dy
