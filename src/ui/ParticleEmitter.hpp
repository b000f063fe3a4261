#pragma once

// ParticleEmitter is the small particle effect of the interface (coins bursting from a claim,
// sparkles round a merge): it emits particles from its object's position, in a burst when it
// starts playing and then at a steady rate for `duration` seconds (or forever when looping),
// moves them with their speed and gravity, and draws each as a picture that grows or shrinks
// and changes colour over its life. It is a widget, so it draws in the toolkit's order by its
// depth, and a queued renderer, so a RenderQueueModifier can put it in front of or behind
// another widget.
//
// Owns its particles and materials. Time is the engine's game time; directions and speeds
// come from the engine's seeded random source, so a run repeats exactly. Units are the
// object's local units; angles in degrees, 90 pointing up.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.hpp"
#include "engine/ui/Widget.hpp"
#include "ui/QueuedRenderer.hpp"

namespace KepaEngine::Tools {

class ParticleEmitter : public engine::Widget, public IQueuedRenderer {
  public:
    struct Particle {
        engine::Vec2 position;
        engine::Vec2 velocity;
        float age = 0.0f;
        float life = 1.0f;
    };

    // The picture every particle shows ("" draws untextured squares).
    std::string spriteName;
    // Seconds of emission of one play; looping plays on forever.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    // Particles emitted at once when a play begins, and then per second.
    int burst = 0;
    float emissionRate = 10.0f;
    int maxParticles = 200;
    // Each particle lives this many seconds.
    float lifetime = 1.0f;
    // Speed range in units per second, and the direction: `angle` +- `spread` / 2.
    float speedMin = 100.0f;
    float speedMax = 200.0f;
    float angle = 90.0f;
    float spread = 360.0f;
    // Units per second squared, pulling down (negative y).
    float gravity = 0.0f;
    float startSize = 24.0f;
    float endSize = 24.0f;
    engine::Color startColor = engine::Color::white();
    engine::Color endColor = engine::Color::white().withAlpha(0.0f);

    ParticleEmitter();

    // Starts a play from its beginning (a burst, then the rate); particles alive stay.
    void play();
    // Ends emission; particles alive play out.
    void stop();
    // Removes every particle alive.
    void clear() { particles_.clear(); }
    // Tells whether it emits or any particle is still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    bool isPlaying() const { return playing_; }
    // Returns the particles alive.
    const std::vector<Particle>& particles() const { return particles_; }

    std::vector<std::shared_ptr<RenderMaterial>>& sharedMaterials() override {
        return sharedMaterials_;
    }
    RenderMaterial& material() override;
    bool isSpriteRenderer() const override { return false; }

    void buildGeometry(engine::UiGeometry& out, const engine::UiDrawContext& context) override;

  protected:
    void awake() override;
    void update() override;

  private:
    void emit(int count);

    std::vector<Particle> particles_;
    std::vector<std::shared_ptr<RenderMaterial>> sharedMaterials_;
    std::unique_ptr<RenderMaterial> own_;
    bool playing_ = false;
    double elapsed_ = 0.0;
    double owed_ = 0.0;  // fractional particles carried to the next frame
};

}  // namespace KepaEngine::Tools
