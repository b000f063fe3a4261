#pragma once

// Engine is the one frame of the game: it owns the scenes, the clock, the random source, the
// routines, the templates and the extensions (tweens, assets, input, renderer plug in as
// extensions and stage hooks without the scene code knowing them).
//
// tick(dt) runs, in this order (the one place the frame's order is written; the docs point here):
//   0. functions handed over with post() (from any thread) since the last tick;
//   1. input stage hooks;
//   2. start of components that became live since the last start stage;
//   3. update of live components, in the order they awoke;
//   4. routines waiting on seconds, the next frame or a predicate that are due;
//   5. tween stage hooks;
//   6. lateUpdate of live components;
//   7. draw stage hooks;
//   8. end of frame: routines waiting on the end of the frame, atEndOfFrame actions, deferred
//      destroys, then a pending scene load (loadScene at this frame's end; loadSceneAsync over
//      the next frames, reporting progress).
// Everything runs on the thread that calls tick(); only post() may be called from others.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Random.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"

namespace engine {

class Component;
class SceneLoadOperation;
class SceneObject;
class Templates;
class WallClock;

namespace detail {
class EngineCore;
class RoutineScheduler;
}  // namespace detail

// The frame stages that extensions hook into.
enum class Stage { Input, Tweens, Draw };

class Engine {
  public:
    using SceneBuilder = std::function<void(Scene&)>;
    using HookId = std::uint64_t;

    // Makes an engine with an empty active scene named "Untitled", a system wall clock and
    // the random source seeded with 0; it becomes Engine::current().
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Destroys every object (onDisable / onDestroy run), then the extensions, newest first.
    ~Engine();

    // Returns the engine constructed most recently that is still alive, or nullptr. Main
    // thread only, like everything here but post().
    static Engine* current();

    // Runs one frame of dt real seconds (game time moves by dt times the time scale). A
    // negative or non-finite dt counts as 0 and is logged.
    void tick(double dt) { tick(dt, dt); }
    // Runs one frame of dt seconds that stands for `elapsed` real seconds: an app that
    // shortens a long frame so the game does not leap passes the true time here, and only
    // time().realClock moves by it (the wall clock too). An elapsed below dt counts as dt.
    void tick(double dt, double elapsed);
    // Returns the clock of the current frame.
    const Time& time() const { return time_; }
    // Sets how fast game time runs against real time; negative or non-finite counts as 0.
    void setTimeScale(float scale);

    // Returns the one random source of the run.
    Random& random() { return random_; }
    // Returns the wall clock (calendar time).
    WallClock& wallClock() { return *wallClock_; }
    // Replaces the wall clock; nullptr is refused (logged).
    void setWallClock(std::unique_ptr<WallClock> clock);

    // Hands a function to the main thread: it runs at the start of the next tick. Safe to
    // call from any thread (how HTTP and asset completions reach the game).
    void post(std::function<void()> fn);
    // Runs fn at the end of this frame, after the end-of-frame routines and before the deferred
    // destroys; called from an end-of-frame action or later, it waits for the next frame's end.
    void atEndOfFrame(std::function<void()> fn);

    // Tells live components the application was paused (true) or resumed (false).
    void applicationPause(bool paused);
    // Tells live components the application gained (true) or lost (false) focus.
    void applicationFocus(bool focused);
    // Tells every component the application quits; afterwards isPlaying() is false.
    void applicationQuit();
    // Tells whether the application runs (true until applicationQuit or teardown).
    bool isPlaying() const { return playing_; }

    // Registers (or replaces) the builder that makes the scene name.
    void registerScene(std::string name, SceneBuilder builder);
    // Tells whether a scene of that name is registered.
    bool hasScene(std::string_view name) const;
    // Loads the scene at the end of this frame: non-persistent objects are destroyed, then the
    // builder runs on a fresh active scene. Returns false (logged) for an unknown name.
    bool loadScene(const std::string& name);
    // Loads the scene over the next few frames; the returned operation reports progress and
    // completion. An unknown name gives an operation that is already done and failed.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(const std::string& name);
    // Returns the active scene.
    Scene& activeScene() { return *activeScene_; }
    // Returns the scene that holds persistent objects.
    Scene& persistentScene() { return *persistentScene_; }
    // Returns the name of the scene loaded before the active one ("" at first).
    const std::string& previousSceneName() const { return previousSceneName_; }

    // Finds an object by path ("root/child") in the active scene, then the persistent one.
    SceneObject* find(std::string_view path) const;
    // Returns the first T in the active scene, then the persistent one; nullptr when none.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    // Returns every T of the active scene, then of the persistent one.
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Returns the registry of templates (prefabs).
    Templates& templates() { return *templates_; }

    // Returns the one T of this engine, making it with T(Engine&) on first use; it lives as
    // long as the engine.
    template <class T>
    T& extension();
    // Returns the T made by extension<T>() so far, or nullptr.
    template <class T>
    T* findExtension() const;

    // Adds a function run at the given stage of every tick, in order of addition.
    HookId addStageHook(Stage stage, std::function<void()> hook);
    // Removes a stage hook; unknown IDs are ignored.
    void removeStageHook(HookId id);

    // Returns the scheduler of routines; for the scene code.
    detail::RoutineScheduler& routines() { return *routines_; }

  private:
    friend class detail::EngineCore;

    struct PendingLoad {
        std::string name;
        std::shared_ptr<SceneLoadOperation> operation;  // null for loadScene
        int framesLeft = 0;
    };
    struct StageHook {
        HookId id;
        Stage stage;
        std::function<void()> fn;
    };
    struct ExtensionSlot {
        std::type_index type;
        std::shared_ptr<void> object;
    };

    void runPosted();
    void runStageHooks(Stage stage);
    void runStarts();
    void runUpdates(bool late);
    void runEndOfFrame();
    void processDestroys();
    void processSceneLoad();
    void performLoad(const std::string& name);
    void destroyEverything();
    void compactRegistry();

    Time time_;
    Random random_;
    std::unique_ptr<WallClock> wallClock_;
    std::unique_ptr<detail::RoutineScheduler> routines_;
    std::unique_ptr<Templates> templates_;
    std::unique_ptr<Scene> persistentScene_;
    std::unique_ptr<Scene> activeScene_;
    std::string previousSceneName_;
    std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
    std::vector<PendingLoad> pendingLoads_;

    // Every awake component in order of awakening: the update order. Destroyed ones leave a
    // hole until the list is compacted outside of a walk.
    std::vector<Component*> registry_;
    std::size_t registryHoles_ = 0;
    int registryWalks_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> endOfFrameActions_;
    std::vector<StageHook> stageHooks_;
    HookId nextHookId_ = 1;

    std::unordered_map<std::type_index, void*> extensionIndex_;
    std::vector<ExtensionSlot> extensions_;

    bool playing_ = true;
    bool inEndOfFrame_ = false;
    bool tearingDown_ = false;
};

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    if (T* t = activeScene_->findObjectOfType<T>(includeInactive)) return t;
    return persistentScene_->findObjectOfType<T>(includeInactive);
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    auto out = activeScene_->findObjectsOfType<T>(includeInactive);
    auto more = persistentScene_->findObjectsOfType<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

template <class T>
T& Engine::extension() {
    const std::type_index key(typeid(T));
    if (auto it = extensionIndex_.find(key); it != extensionIndex_.end()) {
        return *static_cast<T*>(it->second);
    }
    // Made before it is indexed, so T's constructor may ask for other extensions.
    auto made = std::make_shared<T>(*this);
    T* raw = made.get();
    extensions_.push_back({key, std::shared_ptr<void>(std::move(made))});
    extensionIndex_.emplace(key, raw);
    return *raw;
}

template <class T>
T* Engine::findExtension() const {
    auto it = extensionIndex_.find(std::type_index(typeid(T)));
    return it == extensionIndex_.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace engine
