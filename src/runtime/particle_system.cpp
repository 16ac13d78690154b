#include "particle_system.h"

#include <algorithm>
#include <cmath>

#include "data_limits.h"
#include "portable_random.h"
#include "runtime.h"

namespace dy {

namespace {
float uniform(std::mt19937& g, Vec2 r) { return std::uniform_real_distribution<float>(std::min(r.x, r.y), std::max(r.x, r.y))(g); }
}

ParticleSystem::~ParticleSystem() { forget(particles_.size()); }

void ParticleSystem::start() {
    load_ = &rt().context<ParticleLoad>();
    data_ = rt().particlePreset(preset);
    if (!data_) rt().log.error("burst \"" + gameObject().name() + "\": no particle preset \"" + preset + "\"");
    particles_.reserve(data_ ? static_cast<size_t>(data_->count) * 2 : 0);
    if (playOnStart) play();
}

void ParticleSystem::play() {
    if (!data_) data_ = rt().particlePreset(preset);
    if (!data_) return;
    emitting_ = true;
    emitTime_ = 0;
    emitCarry_ = 0;
    emitted_ = 0;
    if (data_->rate <= 0) {
        emit(data_->count);
        emitting_ = data_->loop;
    }
}

void ParticleSystem::stop() { emitting_ = false; }

// A particle's share of the area: its picture at its biggest.
int64_t ParticleSystem::particleArea() const {
    const float side = std::max(data_->size.x, data_->size.y);
    return static_cast<int64_t>(std::ceil(side * side / ParticleLoad::kAreaUnit));
}

// Its share is taken back by what it was given: the preset may be gone by then (the
// runtime's presets go before its world when it ends).
void ParticleSystem::forget(size_t n) {
    if (!load_ || n == 0) return;
    load_->alive -= static_cast<int>(n);
    load_->area -= static_cast<int64_t>(n) * eachArea_;
}

void ParticleSystem::emit(int n) {
    if (!load_) load_ = &rt().context<ParticleLoad>();
    // What the scene's bursts have room for: past it, these are not born.
    const int64_t each = eachArea_ = particleArea();
    const int64_t areaRoom = static_cast<int64_t>(limits::kParticleArea / ParticleLoad::kAreaUnit) - load_->area;
    n = std::min(n, limits::kParticlesAlive - load_->alive);
    if (each > 0) n = static_cast<int>(std::min<int64_t>(n, areaRoom / each));
    if (n <= 0) return;
    load_->alive += n;
    load_->area += n * each;
    load_->peakAlive = std::max(load_->peakAlive, load_->alive);
    load_->peakArea = std::max(load_->peakArea, load_->area);
    auto& g = rt().effectsRandom();
    Vec3 at = gameObject().position();
    for (int i = 0; i < n; ++i) {
        Particle p{};
        float ang = uniform(g, data_->angle);
        Vec2 off{};
        if (data_->emitter == "line") {
            off.x = uniform(g, {-data_->emitterSize / 2, data_->emitterSize / 2});
        } else if (data_->emitter == "ring") {
            float a = uniform(g, {0, 360}) * kDegToRad;
            off = {std::cos(a) * data_->emitterSize, std::sin(a) * data_->emitterSize};
            ang = a * kRadToDeg;
        } else if (data_->emitter == "spiral") {
            ang += static_cast<float>(emitted_) * (data_->swirl != 0 ? data_->swirl / std::max(1, data_->count) : 360.f / std::max(1, data_->count));
        }
        float sp = uniform(g, data_->speed);
        p.pos = {at.x + off.x, at.y + off.y};
        p.vel = {std::cos(ang * kDegToRad) * sp, std::sin(ang * kDegToRad) * sp};
        p.life = uniform(g, data_->lifetime);
        p.rot = uniform(g, {0, 360});
        p.spin = uniform(g, data_->spin);
        p.size0 = data_->size.x;
        p.size1 = data_->size.y;
        p.color = data_->colors[drawBelow(g, static_cast<uint32_t>(data_->colors.size()))];
        particles_.push_back(p);
        ++emitted_;
    }
}

void ParticleSystem::update() {
    if (!data_) return;
    float dt = static_cast<float>(rt().deltaTime());
    if (emitting_ && data_->rate > 0) {
        emitTime_ += dt;
        emitCarry_ += data_->rate * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= n;
        if (!data_->loop && emitted_ + n > data_->count) n = std::max(0, data_->count - emitted_);
        emit(n);
        if (!data_->loop && (emitTime_ >= data_->duration || emitted_ >= data_->count)) emitting_ = false;
    } else if (emitting_ && data_->loop && particles_.size() < static_cast<size_t>(data_->count) / 2) {
        emit(data_->count - static_cast<int>(particles_.size()));
    }
    float damp = std::exp(-data_->drag * dt);
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.vel.y += data_->gravity * dt;
        p.vel.x *= damp;
        p.vel.y *= damp;
        p.pos.x += p.vel.x * dt;
        p.pos.y += p.vel.y * dt;
        p.rot += p.spin * dt;
        particles_[w++] = p;
    }
    forget(particles_.size() - w);
    particles_.resize(w);
}

}  // namespace dy
