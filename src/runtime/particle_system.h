#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "component.h"
#include "platform.h"

namespace dy {

struct ParticlePreset {
    int count = 20;
    float rate = 0;  // 0: all at once
    float duration = 0;
    bool loop = false;
    Vec2 lifetime{0.5f, 1.f};
    Vec2 speed{1, 3};
    Vec2 angle{0, 360};
    Vec2 size{0.15f, 0.02f};  // birth -> death
    Vec2 spin{0, 0};
    float gravity = 0;
    float drag = 0;
    std::string emitter = "point";  // point | line | ring | spiral
    float emitterSize = 0;
    float swirl = 0;
    std::vector<Color> colors{Color{}};
    std::string shape = "circle";
};

// What the bursts of one run have alive at once (limits::kParticlesAlive and
// kParticleArea bound it), kept in the runtime's context store. Areas count in 1/4096
// square units, so that adding and taking away come out exact.
struct ParticleLoad {
    static constexpr float kAreaUnit = 1.f / 4096;
    int alive = 0;
    int64_t area = 0;
    int peakAlive = 0;
    int64_t peakArea = 0;
};

// A burst: plays a preset from data/particles.json where its object stands.
class ParticleSystem : public Component {
    DY_COMPONENT(ParticleSystem)
public:
    std::string preset;
    int order = 100;  // draw order; particles show above the sprites of a scene
    bool playOnStart = false;

    struct Particle {
        Vec2 pos, vel;
        float age, life, rot, spin, size0, size1;
        Color color;
    };

    ~ParticleSystem() override;
    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }
    void play();
    void stop();  // stops emitting; living particles fade out
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticlePreset* presetData() const { return data_; }
    TextureInfo texture;
    int texturePx = 0;

private:
    void emit(int n);
    void forget(size_t n);  // n of its particles are gone
    int64_t particleArea() const;
    ParticleLoad* load_ = nullptr;
    int64_t eachArea_ = 0;  // the area each of its particles was counted at
    const ParticlePreset* data_ = nullptr;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    double emitTime_ = 0, emitCarry_ = 0;
    int emitted_ = 0;
};

}  // namespace dy
