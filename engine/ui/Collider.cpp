/*
 * Enters each collider in the engine's UiSystem for its lifetime and gives the shapes a shared
 * conversion from reference units to local ones.
 */
#include "engine/ui/Collider.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

Collider::Collider() : system_(&UiSystem::of(engine())) {
    system_->attach(gameObject(), this);
}

Collider::~Collider() {
    system_->detachFrom(gameObject(), &UiParts::colliders, this);
}

bool Collider::toLocal(Vec2 point, Vec2& local) const {
    const Vec3 pos = gameObject().worldPosition();
    const Vec3 scale = gameObject().worldScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    // Point 150, position 100 and scale 2 give local 25.
    local = {(point.x - pos.x) / scale.x, (point.y - pos.y) / scale.y};
    return true;
}

}  // namespace engine
