#include "store_page.h"

namespace dy {

std::string storePageUrl(const Runtime& rt, std::string_view storeAddress) {
    std::string pkg = rt.platform.services ? rt.platform.services->packageId() : "";
    return std::string(storeAddress) + "/store/apps/details?id=" + pkg;
}

void openStorePage(Runtime& rt, std::string_view storeAddress) {
    if (Services* s = rt.platform.services) s->openUrl(storePageUrl(rt, storeAddress));
}

}  // namespace dy
