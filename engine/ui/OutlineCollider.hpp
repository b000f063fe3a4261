#pragma once

// OutlineCollider is a polygon (local units, in order, either winding; the last point joins
// the first) for art that a rectangle fits badly: a creature is touched where it is drawn,
// not in the empty corners of its picture. Self-crossing outlines count by the even-odd rule.
// Fewer than three points make an empty collider.

#include <vector>

#include "engine/ui/Collider.hpp"

namespace engine {

class OutlineCollider : public Collider {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points) { points_ = std::move(points); }

    bool containsPoint(Vec2 point) const override;
    Rect worldBounds() const override;

    // Tells whether `p` lies inside the polygon `outline` (even-odd rule).
    static bool polygonContains(const std::vector<Vec2>& outline, Vec2 p);

  private:
    std::vector<Vec2> points_;
};

}  // namespace engine
