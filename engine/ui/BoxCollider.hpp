#pragma once

// BoxCollider is a rectangle of `size` centred on `center` (local units). With a size of
// zero (the default) it takes the rectangle of the widget on its object, every time it is
// asked, so a button that grows keeps its touch area; without such a widget it is empty.

#include "engine/ui/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
  public:
    Vec2 size() const { return size_; }
    // Sets the size; {0, 0} follows the widget on the object.
    void setSize(Vec2 size) { size_ = size; }
    Vec2 center() const { return center_; }
    void setCenter(Vec2 center) { center_ = center; }

    // Returns the rectangle in local units (the widget's when following it).
    Rect localRect() const;
    bool containsPoint(Vec2 point) const override;
    Rect worldBounds() const override;

  private:
    Vec2 size_{};
    Vec2 center_{};
};

}  // namespace engine
