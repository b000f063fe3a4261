#pragma once

// Collider is what makes an object touchable: the input system hits the topmost live
// collider under the finger (see InputSystem for "topmost"). Switch one off with
// setEnabled(false); an inactive object's colliders never hit.
//
// Shapes are in the object's local units and follow its world position and scale; a scale of
// zero on an axis makes the collider untouchable.

#include "engine/render/Rect.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class UiSystem;

class Collider : public Component {
  public:
    ~Collider() override;

    // Tells whether `point` (reference units) lies inside the shape.
    virtual bool containsPoint(Vec2 point) const = 0;
    // Returns the smallest rectangle (reference units) around the shape.
    virtual Rect worldBounds() const = 0;

  protected:
    // Joins the UI system of the object's engine, where the input system finds colliders.
    Collider();
    // Returns `point` in the object's local units, or false when a scale of 0 makes it
    // meaningless.
    bool toLocal(Vec2 point, Vec2& local) const;

  private:
    UiSystem* system_;
};

}  // namespace engine
