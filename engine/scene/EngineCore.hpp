#pragma once

// Internal to the scene code: the one place that reaches into Component, SceneObject, Scene
// and Engine privates to run hooks, keep the update registry and carry out destroys. Game
// code never includes this.

namespace engine {

class Component;
class Object;
class Scene;
class SceneObject;

namespace detail {

class EngineCore {
  public:
    // Adds an awake component to the update order of its engine.
    static void registerComponent(Component& c);
    // Takes a component out of the update order (leaves a hole until compaction).
    static void unregisterComponent(Component& c);
    // Queues a component for the next start stage.
    static void queueStart(Component& c);
    // Queues an object or component for the end-of-frame destroy.
    static void queueDestroy(Object& o);

    // Carries out the destroy of an object and everything below it now: onDisable, routines
    // stopped, onDestroy (with runHooks), Refs dead, memory freed.
    static void destroyObjectNow(SceneObject& o, bool runHooks = true);
    // Carries out the destroy of one component now.
    static void destroyComponentNow(Component& c);
    // Destroys every root of the scene, including roots made by the hooks meanwhile.
    static void destroyAllRoots(Scene& scene);

    static void start(Component& c);
    static void update(Component& c);
    static void lateUpdate(Component& c);
    static void pause(Component& c, bool paused);
    static void focus(Component& c, bool focused);
    static void quit(Component& c);
};

}  // namespace detail
}  // namespace engine
