/*
 * Turns the red of the sky sprite into this sprite's alpha.
 */
#include "sky_follower.h"

#include <algorithm>

#include "runtime/runtime.h"
#include "runtime/sprite.h"

namespace dy {

void SkyFollower::update() {
    auto* mine = gameObject().get<Sprite>();
    GameObject* s = rt().world.get(sky);
    auto* skySprite = s ? s->get<Sprite>() : nullptr;
    if (!mine || !skySprite) return;
    // Red 0.25 gives night 0.75; the clamp absorbs a red just below 0.
    float night = std::clamp(1 - skySprite->color.r, 0.0f, 1.0f);
    mine->color = {1, 1, 1, maxAlpha * (dayOnly ? 1 - night : night)};
}

}  // namespace dy
