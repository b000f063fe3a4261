#pragma once

// Component is the base of every behaviour attached to a SceneObject. The object owns its
// components; a component is made only through SceneObject::addComponent<T>(args...), and its
// gameObject() is already set inside T's constructor.
//
// A component is *live* while it is enabled and its object is active in the hierarchy. The
// engine calls the hooks below in this order over a component's life:
//   awake once -> onEnable each time it becomes live -> start once, before its first update
//   -> update / lateUpdate every frame while live -> onDisable each time it stops being live
//   -> onDestroy once, at the deferred destroy.
// Hooks may change the scene freely (add, activate, destroy, reparent): the engine walks
// snapshots and defers destroys to the end of the frame.

#include <memory>
#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {

class Engine;
class SceneObject;

namespace detail {
struct RoutineTask;
class EngineCore;
class RoutineScheduler;
}  // namespace detail

class Component : public Object {
  public:
    ~Component() override;

    // Returns the object this component is attached to.
    SceneObject& gameObject() const { return *owner_; }
    // Returns the engine of the object's scene.
    Engine& engine() const;

    // Tells whether the component is switched on (its own flag, whatever the object's state).
    bool enabled() const { return enabled_; }
    // Switches the component on or off; onEnable / onDisable follow when liveness changes.
    void setEnabled(bool enabled);
    // Tells whether the component is enabled and its object active in the hierarchy.
    bool isLive() const;

    // Starts a routine on this component and runs it up to its first suspension. Refused
    // (logged, empty handle) when the object is inactive in the hierarchy or being destroyed.
    RoutineHandle startRoutine(Routine routine);
    // Stops a routine started on this component and empties the handle; a handle of another
    // component's routine is left alone.
    void stopRoutine(RoutineHandle& handle);
    // Stops every routine started on this component.
    void stopAllRoutines();

    // Asks for this component alone to be destroyed at the end of the frame.
    void destroy();

  protected:
    Component();

    // Once, before anything else: when added to an object active in the hierarchy, or at the
    // object's first activation. Other components of the object may not be awake yet.
    virtual void awake() {}
    // Each time the component becomes live (right after awake when it is live then).
    virtual void onEnable() {}
    // Once, at the start stage of the first frame the component is live in, before its
    // first update; every component's awake has run by then.
    virtual void start() {}
    // Every frame while live, after start; read engine().time() for the frame's seconds.
    virtual void update() {}
    // Every frame while live, after every update, routine and tween of the frame.
    virtual void lateUpdate() {}
    // Each time the component stops being live, and before onDestroy when it was live.
    virtual void onDisable() {}
    // Once, at the deferred destroy of the component or its object, when it had awoken.
    virtual void onDestroy() {}
    // When the application is paused (true) or resumed (false); live components only.
    virtual void onApplicationPause(bool /*paused*/) {}
    // When the application gains (true) or loses (false) focus; live components only.
    virtual void onApplicationFocus(bool /*focused*/) {}
    // Once, when the application quits; every component, live or not.
    virtual void onApplicationQuit() {}

  private:
    friend class Engine;
    friend class SceneObject;
    friend class detail::EngineCore;
    friend class detail::RoutineScheduler;

    // Brings hook calls in line with the current state (awake, onEnable, onDisable, queueing
    // start, stopping routines when the object went inactive).
    void refresh();
    void runAwake();

    SceneObject* owner_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool liveNotified_ = false;  // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool dying_ = false;  // the engine is carrying out its destroy: no more hooks but onDestroy
    bool destroyHookRun_ = false;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
    std::vector<std::weak_ptr<detail::RoutineTask>> routines_;
};

}  // namespace engine
