/*
 * Hit-tests a point in the object's local space against its own or the widget's rectangle, and
 * scales that rectangle into world bounds.
 */
#include "engine/ui/BoxCollider.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

Rect BoxCollider::localRect() const {
    // Both sides must be zero to follow the widget; {0, 40} is kept as a size of its own.
    if (size_.x == 0.0f && size_.y == 0.0f) {
        if (const auto* w = gameObject().getComponent<Widget>()) return w->localRect();
        return {};
    }
    return Rect::fromCenter(center_,
                            {size_.x < 0 ? -size_.x : size_.x, size_.y < 0 ? -size_.y : size_.y});
}

bool BoxCollider::containsPoint(Vec2 point) const {
    Vec2 local;
    if (!toLocal(point, local)) return false;
    const Rect r = localRect();
    // Inclusive on every edge: a tap on the border of a button counts.
    return !r.empty() && local.x >= r.left() && local.x <= r.right() && local.y >= r.bottom() &&
           local.y <= r.top();
}

Rect BoxCollider::worldBounds() const {
    const Rect r = localRect();
    const Vec3 pos = gameObject().worldPosition();
    const Vec3 scale = gameObject().worldScale();
    // Position 100, scale 2 and a left edge of -10 give 80.
    return Rect::fromCorners({pos.x + r.left() * scale.x, pos.y + r.bottom() * scale.y},
                             {pos.x + r.right() * scale.x, pos.y + r.top() * scale.y});
}

}  // namespace engine
