/*
 * Simulates and draws short-lived quads in the object's local space. play() resets the clock and
 * emits the burst; each update() then ages and moves the living particles, drops the expired ones
 * and emits what the rate has earned. buildGeometry() only reads the particles, deriving size and
 * colour from their age. stop() ends emission alone, so update() keeps moving what is left.
 */
#include "ui/ParticleEmitter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Renderer.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/UiGeometry.hpp"

namespace KepaEngine::Tools {

namespace {

// The material every emitter shares until one is given its own.
std::shared_ptr<RenderMaterial> sharedParticleMaterial() {
    static const auto material = std::make_shared<RenderMaterial>(RenderMaterial{"Particle"});
    return material;
}

}  // namespace

ParticleEmitter::ParticleEmitter() {
    // A copy, so a queue set through this emitter's sharedMaterials() does not reach other
    // emitters.
    sharedMaterials_.push_back(std::make_shared<RenderMaterial>(*sharedParticleMaterial()));
}

RenderMaterial& ParticleEmitter::material() {
    if (!own_) {
        const auto first = std::find_if(sharedMaterials_.begin(), sharedMaterials_.end(),
                                        [](auto& m) { return m; });
        // Copied once, from the first entry that is not null; later changes to the shared material
        // do not reach it.
        own_ = std::make_unique<RenderMaterial>(first != sharedMaterials_.end() ? **first
                                                                                : RenderMaterial{});
    }
    return *own_;
}

void ParticleEmitter::awake() {
    if (playOnAwake) play();
}

void ParticleEmitter::play() {
    playing_ = true;
    elapsed_ = 0.0;
    owed_ = 0.0;
    emit(burst);
}

void ParticleEmitter::stop() {
    playing_ = false;
}

void ParticleEmitter::emit(int count) {
    engine::Random& random = engine().random();
    // At maxParticles the rest of the count is dropped, not kept for a later frame.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const float degrees = angle + random.range(-spread * 0.5f, spread * 0.5f);
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        const float speed = random.range(speedMin, speedMax);
        particles_.push_back({{0.0f, 0.0f},
                              {std::cos(radians) * speed, std::sin(radians) * speed},
                              0.0f,
                              lifetime > 0.0f ? lifetime : 0.0f});
    }
}

void ParticleEmitter::update() {
    const double frame = engine().time().deltaTime;
    const auto dt = static_cast<float>(frame);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this frame's gravity already affects this frame's
        // move.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles. A
    // particle with life 0 goes at its first pass here.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    if (!playing_) return;
    // Emission stops with the play: only the time inside it counts.
    const double left = looping ? frame : std::max(0.0, std::min(frame, duration - elapsed_));
    // With duration 1, elapsed_ 0.9 and a frame of 0.25, left is 0.1, so a rate of 10 adds one
    // particle.
    elapsed_ += frame;
    owed_ += left * std::max(0.0f, emissionRate);
    // The tolerance keeps a rate that divides the frame evenly from losing a particle to
    // rounding.
    const int whole = static_cast<int>(owed_ + 1e-6);
    // Owing 2.5 emits 2 and carries 0.5. The tolerance can round up past owed_, hence the floor at
    // 0.
    owed_ = std::max(0.0, owed_ - whole);
    emit(whole);
    if (!looping && elapsed_ >= duration) playing_ = false;
}

void ParticleEmitter::buildGeometry(engine::UiGeometry& out, const engine::UiDrawContext& context) {
    if (particles_.empty()) return;
    const engine::Texture* texture =
        spriteName.empty() ? nullptr : context.renderer.texture(spriteName);
    // A named picture that cannot be found draws nothing, rather than untextured squares.
    if (!spriteName.empty() && texture == nullptr) return;
    out.texture = texture;
    for (const Particle& p : particles_) {
        const float t = p.life > 0.0f ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        const float size = startSize + (endSize - startSize) * t;
        engine::Color color = engine::Color::lerp(startColor, endColor, t) * context.color;
        out.addQuad({p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size},
                    {0.0f, 0.0f, 1.0f, 1.0f}, color);
    }
}

}  // namespace KepaEngine::Tools
