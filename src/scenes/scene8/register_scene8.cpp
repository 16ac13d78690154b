#include "scenes/registration.h"

#include <utility>

#include "runtime/scene_data.h"
#include "scenes/scene8/scene8.h"

namespace dy {

void registerScene8(ComponentRegistry& reg) {
    reg.add<scene8>([](scene8& c, Fields& f) {
        const std::pair<const char*, ObjectHandle*> readouts[] = {{"days", &c.days}, {"tempp", &c.tempp}, {"hum", &c.hum}};
        for (const auto& [key, ref] : readouts) {
            f.object(key, *ref);
            if (!f.has(key)) f.fail(key, "missing");
        }
    });
}

}  // namespace dy
