#pragma once

// InputSystem is the engine extension that turns one finger (a mouse, or a script) into the
// toolkit's press, click and drag calls. Events are queued from anywhere on the main thread
// — the window's mouse handler, the driver's script — in reference-screen units (origin at
// the screen centre, y up) and handled at the input stage of the next frame, in order.
// Reach it with InputSystem::of(engine).
//
// What happens to them (see PointerHandler for the calls):
// - press: the topmost collider under the finger is hit — highest panel depth, then highest
//   widget depth, then latest in the hierarchy; colliders of inactive objects, switched-off
//   colliders and points outside their panels' clip never hit. Its object gets onPress(true);
//   the drag receiver at or above it gets onDragTargetPress(true).
// - move: once the finger is more than dragThreshold units from where it went down, the
//   drag starts (onPressDragged to the pressed object, onDragStart, then onDrag with the whole
//   movement so far) and no click can follow; after that each move is one onDrag.
// - release: onDragEnd (after a drag), onPress(false) to the pressed object,
//   onDragTargetPress(false), then onClick when no drag happened and the finger is over the
//   pressed object's collider again.
// - A press while pressed ends the first press at the last position (no click); a release or
//   move without a press only moves the finger. cancel() ends a press with no click (focus
//   lost).
// Handlers that destroy or hide objects are safe: calls go only to live components, and an
// object that died while pressed gets nothing more.

#include <cstdint>
#include <vector>

#include "engine/scene/Engine.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

class Collider;
class SceneObject;

class InputSystem {
  public:
    // Hooks the system into the engine's input stage.
    explicit InputSystem(Engine& engine);
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;
    ~InputSystem();

    // Returns the input system of `engine`, making it on first use.
    static InputSystem& of(Engine& engine) { return engine.extension<InputSystem>(); }

    // Queues the finger going down at (x, y) reference units.
    void press(float x, float y) { queue(Kind::Press, {x, y}); }
    void press(Vec2 p) { queue(Kind::Press, p); }
    // Queues the finger moving to (x, y).
    void move(float x, float y) { queue(Kind::Move, {x, y}); }
    void move(Vec2 p) { queue(Kind::Move, p); }
    // Queues the finger being lifted at (x, y).
    void release(float x, float y) { queue(Kind::Release, {x, y}); }
    void release(Vec2 p) { queue(Kind::Release, p); }
    // Queues the end of the current press without a click, where the finger last was.
    void cancel() { queue(Kind::Cancel, position_); }
    // Returns how many events wait for the next input stage.
    std::size_t pendingEvents() const { return queue_.size(); }

    // Handles every queued event now (the engine does it at each input stage).
    void process();

    // Returns the topmost live collider under `point` (reference units), or nullptr.
    Collider* hitTest(Vec2 point) const;
    // Returns the object of that collider, or nullptr.
    SceneObject* objectAt(Vec2 point) const;

    // Returns the object under the finger after the last handled event, or nullptr.
    SceneObject* hoveredObject() const { return hovered_.get(); }
    // Returns the object the finger went down on, while it is down; nullptr otherwise.
    SceneObject* pressedObject() const { return pressed_.get(); }
    // Tells whether the finger is down.
    bool isPressed() const { return down_; }
    // Tells whether the current press has become a drag.
    bool isDragging() const { return down_ && dragging_; }
    // Returns where the finger was at the last handled event.
    Vec2 lastPosition() const { return position_; }
    // Returns where the current (or last) press went down.
    Vec2 pressPosition() const { return pressPosition_; }

    // Returns how far (reference units) the finger may wander before a press becomes a drag.
    float dragThreshold() const { return dragThreshold_; }
    // Sets that distance; negative values count as 0.
    void setDragThreshold(float units) { dragThreshold_ = units > 0.0f ? units : 0.0f; }

  private:
    enum class Kind { Press, Move, Release, Cancel };
    struct Event {
        Kind kind;
        Vec2 at;
    };

    void queue(Kind kind, Vec2 at) { queue_.push_back({kind, at}); }
    void handlePress(Vec2 at);
    void handleMove(Vec2 at);
    void handleRelease(Vec2 at, bool allowClick);
    // Finds the drag receiver at or above `object`.
    SceneObject* findDragReceiver(SceneObject* object) const;

    Engine& engine_;
    Engine::HookId hook_ = 0;
    std::vector<Event> queue_;
    Ref<SceneObject> hovered_;
    Ref<SceneObject> pressed_;
    Ref<SceneObject> dragReceiver_;
    bool down_ = false;
    bool dragging_ = false;
    bool hoverStale_ = false;
    Vec2 position_{};
    Vec2 pressPosition_{};
    Vec2 lastDragPosition_{};
    float dragThreshold_ = 40.0f;
};

}  // namespace engine
