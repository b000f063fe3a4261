#include "engine/ui/OutlineCollider.hpp"

#include <algorithm>
#include <limits>

#include "engine/scene/SceneObject.hpp"

namespace engine {

bool OutlineCollider::polygonContains(const std::vector<Vec2>& outline, Vec2 p) {
    if (outline.size() < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vec2 a = outline[i];
        const Vec2 b = outline[j];
        // Count the edges a ray to the right of p crosses; the half-open test on y keeps a
        // vertex shared by two edges from counting twice.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

bool OutlineCollider::containsPoint(Vec2 point) const {
    Vec2 local;
    if (!toLocal(point, local)) return false;
    return polygonContains(points_, local);
}

Rect OutlineCollider::worldBounds() const {
    if (points_.empty()) return {};
    const Vec3 pos = gameObject().worldPosition();
    const Vec3 scale = gameObject().worldScale();
    float l = std::numeric_limits<float>::max(), b = l;
    float r = std::numeric_limits<float>::lowest(), t = r;
    for (Vec2 p : points_) {
        const Vec2 w{pos.x + p.x * scale.x, pos.y + p.y * scale.y};
        l = std::min(l, w.x);
        r = std::max(r, w.x);
        b = std::min(b, w.y);
        t = std::max(t, w.y);
    }
    return {l, b, r - l, t - b};
}

}  // namespace engine
