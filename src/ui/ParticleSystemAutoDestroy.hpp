#pragma once

// ParticleSystemAutoDestroy ends an effect object once its effect is over: when its particle
// emitter has nothing left alive, or after forceDestroyAfter seconds when that is set (0 or
// more). Ending raises onDestroy, then destroys the object (isDestroy) or switches it off to
// be used again. An object ends once per enabling, even when both reasons come in one frame.

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Delegate.hpp"

namespace engine {
class SceneObject;
}

namespace KepaEngine::Tools {

class ParticleEmitter;

class ParticleSystemAutoDestroy : public engine::Component {
  public:
    // The emitter watched (found on the object or below it when the component starts).
    engine::Ref<ParticleEmitter> ps;
    bool isDestroy = false;
    // Game seconds after enabling when the object ends anyway; below 0 never.
    float forceDestroyAfter = -1.0f;
    engine::Delegate<> onStart;
    engine::Delegate<> onDestroy;
    float currentTime = -1.0f;

    // Takes the object out of its parent, keeping it in the scene.
    void detachFromParent();
    // Moves the object under `parent`, at its local origin.
    void setParent(engine::SceneObject* parent);

  protected:
    void start() override;
    void onEnable() override;
    void update() override;

  private:
    void end();

    bool ended_ = false;
};

}  // namespace KepaEngine::Tools
