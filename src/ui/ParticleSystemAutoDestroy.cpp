/*
 * Watches an effect from enabling to its end, by countdown or by its emitter running out,
 * whichever comes first. onEnable() rearms both, so an object that was switched off can run again.
 */
#include "ui/ParticleSystemAutoDestroy.hpp"

#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "ui/ParticleEmitter.hpp"

namespace KepaEngine::Tools {

void ParticleSystemAutoDestroy::start() {
    if (!ps) ps = gameObject().getComponentInChildren<ParticleEmitter>(true);
}

void ParticleSystemAutoDestroy::onEnable() {
    ended_ = false;
    currentTime = forceDestroyAfter;
    onStart();
}

void ParticleSystemAutoDestroy::update() {
    if (ended_) return;
    // A limit of 0.5 with frames of 0.2 leaves 0.3, then 0.1, and ends on the third update.
    if (currentTime >= 0.0f) {
        currentTime -= static_cast<float>(engine().time().deltaTime);
        if (currentTime <= 0.0f) {
            end();
            return;
        }
    }
    // An emitter that has not begun to play also counts as over.
    if (ParticleEmitter* emitter = ps.get(); emitter != nullptr && !emitter->isAlive()) end();
}

void ParticleSystemAutoDestroy::end() {
    ended_ = true;
    // Raises the delegate while the object still exists and is active.
    onDestroy();
    if (isDestroy) {
        gameObject().destroy();
    } else {
        gameObject().setActive(false);
    }
}

void ParticleSystemAutoDestroy::detachFromParent() {
    gameObject().setParent(nullptr);
}

void ParticleSystemAutoDestroy::setParent(engine::SceneObject* parent) {
    gameObject().setParent(parent);
    gameObject().setLocalPosition(engine::Vec3::zero());
}

}  // namespace KepaEngine::Tools
