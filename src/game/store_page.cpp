/*
 * Builds the address of the app's store page and opens it from the parental gate's pass callback.
 */
#include "store_page.h"

#include "parental_gate.h"

namespace dy {

std::string storePageUrl(const Runtime& rt, std::string_view storeAddress) {
    std::string pkg = rt.platform.services ? rt.platform.services->packageId() : "";
    return std::string(storeAddress) + "/store/apps/details?id=" + pkg;
}

void openStorePage(Runtime& rt, std::string_view storeAddress, std::function<void()> then) {
    // Built now and copied into the callback, since storeAddress is only a view and may be gone by
    // then.
    std::string url = storePageUrl(rt, storeAddress);
    ParentalGate::open(
        rt,
        [&rt, url, then] {
            if (Services* s = rt.platform.services) s->openUrl(url);
            if (then) then();
        },
        then);
}

}  // namespace dy
