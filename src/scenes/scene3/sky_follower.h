#pragma once
#include "runtime/component.h"
#include "runtime/handle.h"

namespace dy {

// Night decoration (stars, moon, a dark veil): fades in as the sky's colour goes down,
// so the scene's sky fade darkens the whole yard and not only the sky sprite.
class SkyFollower : public Component {
    DY_COMPONENT(SkyFollower)
public:
    ObjectHandle sky;
    float maxAlpha = 1;
    bool dayOnly = false;  // the other way round: fades out as night falls (the sun)
    void start() override { update(); }
    void update() override;
    bool wantsUpdate() const override { return true; }
};

}  // namespace dy
