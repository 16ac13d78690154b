#include "scene_services.h"

#include <array>
#include <string_view>

#include "runtime/particle_system.h"
#include "runtime/sprite.h"

namespace dy {

BgSoundController* BgSoundController::instance(Runtime& rt) { return rt.world.get(rt.context<Kept>().music); }

void BgSoundController::awake() {
    BgSoundController* kept = instance(rt());
    if (kept && kept != this) {
        rt().world.destroy(gameObject());
        return;
    }
    rt().context<Kept>().music = handleOf(*this);
    rt().world.markPersistent(gameObject());
}

namespace {
struct CrackGroup {
    std::string_view crack;
    std::array<std::string_view, 3> particles;  // empty names end the list
};
constexpr std::array<CrackGroup, 11> kCracks{{
    {"crack1", {"crackParticle1", "crackParticle2"}},
    {"crack2", {"crackParticle3", "crackParticle4", "crackParticle5"}},
    {"crack3", {"crackParticle6"}},
    {"crack4", {"crackParticle7", "crackParticle8"}},
    {"crack5", {"crackParticle9"}},
    {"crack6", {"crackParticle10", "crackParticle11", "crackParticle12"}},
    {"crack7", {"crackParticle13", "crackParticle14"}},
    {"crack8", {"crackParticle15"}},
    {"crack9", {"crackParticle16"}},
    {"crack10", {"crackParticle17", "crackParticle18"}},
    {"crack11", {"crackParticle19", "crackParticle20"}},
}};
}  // namespace

void CollisionScript::onTriggerEnter2D(BoxCollider& other) {
    GameObject& piece = other.gameObject();
    const std::string name = piece.name();
    log("Trigger " + gameObject().name());
    log("Trigger " + name);
    rt().world.destroy(piece);
    for (const CrackGroup& g : kCracks) {
        if (g.crack != name) continue;
        if (name == "crack1") log("crack1*******");
        for (size_t i = 0; i < g.particles.size() && !g.particles[i].empty(); ++i) {
            if (i == 1 && name == "crack2") log("crack2");
            auto& p = need<ParticleSystem>(g.particles[i]);
            if (!p.isPlaying()) p.play();
        }
    }
}

}  // namespace dy
