/*
 * Teaches the component registry to fill scene 3's two components from scene data, passing the
 * current values as defaults for optional fields.
 */
#include "scenes/registration.h"

#include "runtime/scene_data.h"
#include "scenes/scene3/scene3.h"
#include "scenes/scene3/sky_follower.h"

namespace dy {

void registerScene3(ComponentRegistry& reg) {
    reg.add<scene3>([](scene3& c, Fields& f) { c.counter = static_cast<int32_t>(f.number("counter", c.counter)); });
    reg.add<SkyFollower>([](SkyFollower& c, Fields& f) {
        f.object("sky", c.sky);
        c.maxAlpha = f.number("maxAlpha", c.maxAlpha);
        c.dayOnly = f.flag("dayOnly", c.dayOnly);
        // The follower takes its alpha from the sky, so this handle is required.
        if (!f.has("sky")) f.fail("sky", "missing");
    });
}

}  // namespace dy
