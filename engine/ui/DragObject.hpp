#pragma once

// DragObject lets the finger carry an object: drags that start on it (or below it) move the
// target — its own object unless set — by the finger's movement, scaled per axis by
// `dragMovement` (0 locks an axis). With `restrictWithinPanel` the target's widgets never
// leave the area its panel shows (its clip, or the whole screen): each step is cut at the
// edge, so wherever the finger is lifted the object already lies inside.
//
// The object stays where it is dropped; what a drop means is up to the game (the map page
// merges twins on release).

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace engine {

class Panel;
class SceneObject;

class DragObject : public Component, public PointerHandler {
  public:
    bool restrictWithinPanel = true;
    Vec2 dragMovement{1.0f, 1.0f};

    // Returns the object moved (its own object when none was set or it was destroyed).
    SceneObject& target() const;
    void setTarget(SceneObject* target) { target_ = target; }
    // Returns the panel the target is kept in, or nullptr (then the screen is the limit).
    Panel* panel() const;
    // Tells whether a drag is under way.
    bool isDragging() const { return dragging_; }

    // Moves the target back inside its panel's area at once, if it is outside.
    void restrictWithinBounds();

    bool receivesDrag() const override { return true; }
    void onDragStart() override { dragging_ = true; }
    void onDrag(Vec2 delta) override;
    void onDragEnd() override { dragging_ = false; }

  protected:
    void onDisable() override { dragging_ = false; }

  private:
    Ref<SceneObject> target_;
    bool dragging_ = false;
};

}  // namespace engine
