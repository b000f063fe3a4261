/*
 * Drives the frame and carries out the work that hooks may only ask for while it runs. tick()
 * advances the clocks, then goes through the stages in a fixed order, ending with destroys and at
 * most one step of a scene load. Components enter registry_ when they awake and leave a null hole
 * when destroyed; the start and destroy queues hold Refs, so an entry whose target has gone reads
 * as null. EngineCore does the actual teardown: it silences a component or subtree, runs its last
 * hooks, marks it destroyed and then frees it. Hooks can re-enter much of this code, so flags are
 * set before hooks are called and lists are copied, moved or walked by index.
 */
#include "engine/scene/Engine.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/EngineCore.hpp"
#include "engine/scene/RoutineScheduler.hpp"
#include "engine/scene/SceneLoadOperation.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/scene/WallClock.hpp"

namespace engine {

namespace {

// Engines alive, oldest first; current() is the newest. Main thread only.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

// An asynchronous load takes this many frames of progress before the scene is swapped.
constexpr int kAsyncLoadFrames = 2;
// Hooks that keep queueing destroys (or objects during teardown) are cut off after this
// many rounds rather than hanging the frame.
constexpr int kMaxRounds = 64;

}  // namespace

Engine::Engine()
    : wallClock_(std::make_unique<SystemWallClock>()),
      routines_(std::make_unique<detail::RoutineScheduler>(*this)),
      templates_(std::make_unique<Templates>(*this)),
      persistentScene_(std::make_unique<Scene>(*this, "Persistent")),
      activeScene_(std::make_unique<Scene>(*this, "Untitled")) {
    liveEngines().push_back(this);
}

// Objects go while the extensions still exist, so onDisable and onDestroy can use them. The engine
// stays in the live list until the end, so current() can still return it during those hooks. Each
// extension leaves the index before it is freed, so findExtension() never returns one that is
// being destroyed.
Engine::~Engine() {
    tearingDown_ = true;
    playing_ = false;
    destroyEverything();
    // Newest first: a later extension may lean on an earlier one.
    while (!extensions_.empty()) {
        extensionIndex_.erase(extensions_.back().type);
        extensions_.pop_back();
    }
    auto& engines = liveEngines();
    std::erase(engines, this);
}

Engine* Engine::current() {
    auto& engines = liveEngines();
    return engines.empty() ? nullptr : engines.back();
}

void Engine::setTimeScale(float scale) {
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(scale) || scale < 0.0f) {
        log().warn("time scale {} refused, using 0", scale);
        scale = 0.0f;
    }
    time_.timeScale = scale;
}

void Engine::setWallClock(std::unique_ptr<WallClock> clock) {
    if (!clock) {
        log().warn("setWallClock(nullptr) refused");
        return;
    }
    wallClock_ = std::move(clock);
}

void Engine::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

void Engine::atEndOfFrame(std::function<void()> fn) {
    if (fn) endOfFrameActions_.push_back(std::move(fn));
}

Engine::HookId Engine::addStageHook(Stage stage, std::function<void()> hook) {
    const HookId id = nextHookId_++;
    stageHooks_.push_back({id, stage, std::move(hook)});
    return id;
}

void Engine::removeStageHook(HookId id) {
    for (auto& h : stageHooks_) {
        if (h.id == id) h.fn = nullptr;  // erased after the walk, never under it
    }
}

// With a time scale of 0.5, tick(0.1, 0.5) adds 0.1 to unscaledTime, 0.5 to realClock and 0.05 to
// time. The clocks move before any stage runs, so all stages of a frame read the same values.
void Engine::tick(double dt, double elapsed) {
    if (!std::isfinite(dt) || dt < 0.0) {
        log().warn("tick({}) refused, counting the frame as 0 s", dt);
        dt = 0.0;
    }
    if (!std::isfinite(elapsed) || elapsed < dt) elapsed = dt;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.realClock += elapsed;
    time_.deltaTime = dt * static_cast<double>(time_.timeScale);
    time_.time += time_.deltaTime;
    wallClock_->onTick(elapsed);

    using detail::FramePhase;
    routines_->setPhase(FramePhase::Posted);
    runPosted();
    routines_->setPhase(FramePhase::Input);
    runStageHooks(Stage::Input);
    routines_->setPhase(FramePhase::Start);
    runStarts();
    routines_->setPhase(FramePhase::Update);
    runUpdates(false);
    routines_->setPhase(FramePhase::Routines);
    routines_->resumeTimed();
    routines_->setPhase(FramePhase::Tweens);
    runStageHooks(Stage::Tweens);
    routines_->setPhase(FramePhase::LateUpdate);
    runUpdates(true);
    routines_->setPhase(FramePhase::Draw);
    runStageHooks(Stage::Draw);
    routines_->setPhase(FramePhase::EndOfFrame);
    runEndOfFrame();
    routines_->setPhase(FramePhase::Outside);
}

void Engine::runPosted() {
    std::vector<std::function<void()>> batch;
    {
        // The lock covers the swap alone. The mutex is not recursive, so running the functions
        // under it would deadlock as soon as one of them called post().
        std::lock_guard lock(postedMutex_);
        batch.swap(posted_);
    }
    // What these post in turn waits for the next tick.
    for (auto& fn : batch)
        fn();
}

void Engine::runStageHooks(Stage stage) {
    // The count is fixed up front, so a hook added during the walk first runs at a later pass.
    // Indexing is needed because adding a hook can reallocate the vector.
    const std::size_t n = stageHooks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (stageHooks_[i].stage != stage || !stageHooks_[i].fn) continue;
        auto fn = stageHooks_[i].fn;  // the hook may remove itself
        fn();
    }
    std::erase_if(stageHooks_, [](const StageHook& h) { return !h.fn; });
}

void Engine::runStarts() {
    // Components that become live inside a start are started in this same stage.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (c == nullptr) continue;
        // Cleared even when the start is skipped below. A component disabled before its start is
        // dropped from the queue, and refresh() can queue it again the next time it becomes live.
        c->startQueued_ = false;
        if (c->started_ || c->dying_ || !c->liveNotified_) continue;
        c->started_ = true;
        detail::EngineCore::start(*c);
    }
    startQueue_.clear();
}

namespace {
// Keeps a walk counter right even when a hook throws through the walk.
struct WalkGuard {
    explicit WalkGuard(int& counter) : count(counter) { ++count; }
    ~WalkGuard() { --count; }
    int& count;
};
}  // namespace

void Engine::runUpdates(bool late) {
    {
        // While the counter is above zero, compactRegistry() returns at once, so no component
        // shifts to another index and gets skipped or updated twice.
        WalkGuard walk(registryWalks_);
        // Components awoken during the walk join next frame.
        const std::size_t n = registry_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = registry_[i];
            // A component enabled during this walk is not started yet, so its first update waits
            // until a start stage has run.
            if (c == nullptr || !c->started_ || !c->liveNotified_ || c->dying_) continue;
            if (late) {
                detail::EngineCore::lateUpdate(*c);
            } else {
                detail::EngineCore::update(*c);
            }
        }
    }
    compactRegistry();
}

void Engine::runEndOfFrame() {
    inEndOfFrame_ = true;
    routines_->resumeEndOfFrame();
    // The list is moved out first, so an action that calls atEndOfFrame() adds to the next frame's
    // list and not to the one being walked.
    auto actions = std::move(endOfFrameActions_);
    endOfFrameActions_.clear();
    for (auto& fn : actions)
        fn();
    processDestroys();
    processSceneLoad();
    // Objects the new scene's builder destroyed at once go in the frame they asked.
    processDestroys();
    inEndOfFrame_ = false;
}

void Engine::processDestroys() {
    int round = 0;
    while (!destroyQueue_.empty()) {
        if (++round > kMaxRounds) {
            log().error("destroys keep queueing more destroys; the rest wait for the next frame");
            break;
        }
        // Destroys requested by hooks land in the emptied queue and form the next round. Up to 64
        // rounds are handled; at the 65th the loop stops with the remaining entries still queued.
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : batch) {
            Object* o = ref.get();
            if (o == nullptr) continue;  // went with a parent earlier in the batch
            if (auto* so = dynamic_cast<SceneObject*>(o)) {
                detail::EngineCore::destroyObjectNow(*so);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                detail::EngineCore::destroyComponentNow(*c);
            }
        }
    }
    compactRegistry();
}

void Engine::registerScene(std::string name, SceneBuilder builder) {
    sceneBuilders_[std::move(name)] = std::move(builder);
}

bool Engine::hasScene(std::string_view name) const {
    return sceneBuilders_.find(name) != sceneBuilders_.end();
}

bool Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        log().error("loadScene: no scene named \"{}\"", name);
        return false;
    }
    pendingLoads_.push_back({name, nullptr, 0});
    return true;
}

std::shared_ptr<SceneLoadOperation> Engine::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>(name);
    if (!hasScene(name)) {
        log().error("loadSceneAsync: no scene named \"{}\"", name);
        op->complete(true);
        return op;
    }
    pendingLoads_.push_back({name, op, kAsyncLoadFrames});
    return op;
}

// Handles just the front entry, so loads happen in the order requested and at most one scene is
// swapped per call. A loadScene entry has no operation and skips the countdown.
void Engine::processSceneLoad() {
    if (pendingLoads_.empty()) return;
    PendingLoad& head = pendingLoads_.front();
    if (head.operation && head.framesLeft > 0) {
        head.framesLeft -= 1;
        // With two progress frames, the first call reports 1/3 and the second 2/3; the third call
        // swaps the scene and completes the operation. Dividing by one more than the frame count
        // keeps progress below 1 until then.
        const float done = static_cast<float>(kAsyncLoadFrames - head.framesLeft);
        head.operation->setProgress(done / static_cast<float>(kAsyncLoadFrames + 1));
        return;
    }
    // Taken out of the queue before loading, because a hook or the builder may request another
    // load, and the push could reallocate the vector and leave head dangling.
    PendingLoad load = std::move(head);
    pendingLoads_.erase(pendingLoads_.begin());
    performLoad(load.name);
    if (load.operation) load.operation->complete(false);
}

void Engine::performLoad(const std::string& name) {
    auto it = sceneBuilders_.find(name);
    if (it == sceneBuilders_.end()) return;
    // A copy, since a hook or the builder itself may register the same name again and replace the
    // stored function while it is in use.
    const SceneBuilder builder = it->second;
    detail::EngineCore::destroyAllRoots(*activeScene_);
    previousSceneName_ = activeScene_->name();
    // The old scene stays active while its objects are destroyed, so their hooks still find it
    // through activeScene(). The new one is in place before the builder runs, so lookups made
    // there reach the new scene.
    activeScene_ = std::make_unique<Scene>(*this, name);
    if (builder) builder(*activeScene_);
}

SceneObject* Engine::find(std::string_view path) const {
    if (SceneObject* o = activeScene_->find(path)) return o;
    return persistentScene_->find(path);
}

void Engine::applicationPause(bool paused) {
    // Hooks may awaken components, which grows registry_, or free them, so the live ones are
    // gathered as Refs first. Each is checked again before its call, because an earlier hook may
    // have disabled it.
    std::vector<Ref<Component>> live;
    for (Component* c : registry_) {
        if (c != nullptr && c->liveNotified_) live.emplace_back(c);
    }
    for (auto& r : live) {
        if (Component* c = r.get(); c != nullptr && c->liveNotified_) {
            detail::EngineCore::pause(*c, paused);
        }
    }
}

void Engine::applicationFocus(bool focused) {
    // Gathers and rechecks the same way as applicationPause().
    std::vector<Ref<Component>> live;
    for (Component* c : registry_) {
        if (c != nullptr && c->liveNotified_) live.emplace_back(c);
    }
    for (auto& r : live) {
        if (Component* c = r.get(); c != nullptr && c->liveNotified_) {
            detail::EngineCore::focus(*c, focused);
        }
    }
}

void Engine::applicationQuit() {
    if (!playing_) return;
    std::vector<Ref<Component>> all;
    // Walks the scenes and not registry_, because a component that has never awoken is missing
    // from the registry but must still hear the quit.
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (SceneObject* root : scene->roots()) {
            for (Component* c : root->getComponentsInChildren<Component>(true)) {
                all.emplace_back(c);
            }
        }
    }
    for (auto& r : all) {
        if (Component* c = r.get()) detail::EngineCore::quit(*c);
    }
    // Set after the hooks, so isPlaying() is still true inside them; a later call then returns
    // early.
    playing_ = false;
}

void Engine::destroyEverything() {
    pendingLoads_.clear();
    destroyQueue_.clear();
    // A hook may make an object in the other scene meanwhile; go round until both are empty.
    for (int round = 0; round < kMaxRounds; ++round) {
        detail::EngineCore::destroyAllRoots(*activeScene_);
        detail::EngineCore::destroyAllRoots(*persistentScene_);
        if (activeScene_->rootCount() == 0 && persistentScene_->rootCount() == 0) break;
    }
    routines_->stopAll();
    compactRegistry();
}

void Engine::compactRegistry() {
    // Moving entries during a walk would upset its indices, so holes wait until no walk is
    // running. For example, {A, null, C} becomes {A, C}, and C's registryIndex_ changes from 2 to
    // 1.
    if (registryWalks_ > 0 || registryHoles_ == 0) return;
    std::erase(registry_, nullptr);
    for (std::size_t i = 0; i < registry_.size(); ++i)
        registry_[i]->registryIndex_ = i;
    registryHoles_ = 0;
}

namespace detail {

void EngineCore::registerComponent(Component& c) {
    Engine& e = c.engine();
    c.registryIndex_ = e.registry_.size();
    e.registry_.push_back(&c);
}

void EngineCore::unregisterComponent(Component& c) {
    Engine& e = c.engine();
    // A component that never awoke has the largest size_t as its index, so it fails the range test
    // and nothing is touched. Checking the slot's pointer also keeps another component's entry
    // from being cleared.
    if (c.registryIndex_ < e.registry_.size() && e.registry_[c.registryIndex_] == &c) {
        e.registry_[c.registryIndex_] = nullptr;
        e.registryHoles_ += 1;
    }
    c.registryIndex_ = static_cast<std::size_t>(-1);
}

void EngineCore::queueStart(Component& c) {
    c.startQueued_ = true;
    c.engine().startQueue_.emplace_back(&c);
}

// The engine is reached through the concrete type; an Object that is neither a SceneObject nor a
// Component is not queued.
void EngineCore::queueDestroy(Object& o) {
    Engine* e = nullptr;
    if (auto* so = dynamic_cast<SceneObject*>(&o)) e = &so->engine();
    if (auto* c = dynamic_cast<Component*>(&o)) e = &c->engine();
    if (e != nullptr) e->destroyQueue_.emplace_back(&o);
}

namespace {

void preorder(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        preorder(*o.child(i), out);
}

}  // namespace

// With runHooks false the same steps run and the same flags are set, but onDisable and onDestroy
// are not called.
void EngineCore::destroyObjectNow(SceneObject& o, bool runHooks) {
    if (o.destroying_) return;
    Ref<SceneObject> self(&o);

    // The whole subtree stops being live first (onDisable, routines stopped), then every
    // component that had awoken hears onDestroy; only then do Refs go dead.
    std::vector<SceneObject*> objects;
    preorder(o, objects);
    for (SceneObject* obj : objects) {
        // The whole subtree is flagged before any hook runs, so a hook that leads back here for
        // one of these objects returns at once.
        obj->destroying_ = true;
        obj->markDestroyRequested();
    }
    struct Recompute {
        static void run(SceneObject& s) {
            s.activeInHierarchy_ = false;
            for (std::size_t i = 0; i < s.childCount(); ++i)
                run(*s.child(i));
        }
    };
    // Clearing the active flag across the subtree first makes startRoutine() refuse new routines
    // there, even for components whose turn has not come yet.
    Recompute::run(o);

    // Walks the tree afresh at each call, so components added by earlier hooks are found, and
    // returns Refs so that those freed in the meantime read as null.
    auto collect = [&]() {
        std::vector<Ref<Component>> comps;
        std::vector<SceneObject*> now;
        preorder(o, now);
        for (SceneObject* obj : now) {
            for (auto& c : obj->components_)
                comps.emplace_back(c.get());
        }
        return comps;
    };

    for (auto& r : collect()) {
        Component* c = r.get();
        if (c == nullptr) continue;
        c->dying_ = true;
        c->markDestroyRequested();
        if (c->liveNotified_) {
            // Cleared before the call, so onDisable cannot be delivered a second time from within
            // itself.
            c->liveNotified_ = false;
            if (runHooks) c->onDisable();
        }
        // Looked up again because onDisable may have freed the component.
        if (Component* still = r.get()) still->stopAllRoutines();
    }

    // Hooks may add components to the dying tree; those awoke never, so one pass covers all
    // that need onDestroy, but go round in case a hook woke one some other way.
    for (int round = 0; round < kMaxRounds; ++round) {
        bool any = false;
        for (auto& r : collect()) {
            Component* c = r.get();
            if (c == nullptr) continue;
            c->dying_ = true;
            // A component that never awoke gets no onDestroy. The flag is set before the call, so
            // each component hears it at most once, and the loop ends with the first pass that
            // finds nobody left to tell.
            if (c->awoken_ && !c->destroyHookRun_) {
                c->destroyHookRun_ = true;
                any = true;
                if (runHooks) c->onDestroy();
            }
        }
        if (!any) break;
    }

    if (!self) return;  // freed by a hook through some other path
    std::vector<SceneObject*> finalObjects;
    // Listed again because hooks may have changed the tree since the first walk.
    preorder(o, finalObjects);
    for (SceneObject* obj : finalObjects) {
        for (auto& c : obj->components_) {
            c->stopAllRoutines();
            // The registry holds raw pointers, so the entry must be cleared before the component
            // is freed. It also needs the owner to reach the engine, so it happens while the
            // object still exists.
            unregisterComponent(*c);
            c->markDestroyed();
        }
    }
    for (SceneObject* obj : finalObjects)
        obj->markDestroyed();

    // Ownership is taken out first, so the destructors run after the object has left its siblings'
    // list.
    std::unique_ptr<SceneObject> owned = o.detachFromSiblings();
    owned.reset();
}

// Destroys one component and leaves its object and the other components in place. The order is
// onDisable if it was live, then its routines, then onDestroy if it had awoken, then release.
void EngineCore::destroyComponentNow(Component& c) {
    if (c.dying_) return;
    Ref<Component> self(&c);
    c.dying_ = true;
    c.markDestroyRequested();
    if (c.liveNotified_) {
        c.liveNotified_ = false;
        c.onDisable();
    }
    c.stopAllRoutines();
    if (c.awoken_ && !c.destroyHookRun_) {
        c.destroyHookRun_ = true;
        c.onDestroy();
    }
    // onDestroy may have freed the component by another path, and then nothing of it may be
    // touched.
    if (!self) return;
    c.stopAllRoutines();
    unregisterComponent(c);
    c.markDestroyed();
    SceneObject& owner = c.gameObject();
    auto& list = owner.components_;
    // Searched for only now, after the hooks, because adding or removing components would have
    // invalidated an earlier iterator.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    // Moved out before the erase, so the component's destructor runs once the list is consistent
    // again.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    owned.reset();
}

// Repeats while hooks make new roots, up to 64 rounds, and then destroys what remains with hooks
// off.
void EngineCore::destroyAllRoots(Scene& scene) {
    for (int round = 0; round < kMaxRounds && !scene.roots_.empty(); ++round) {
        for (SceneObject* root : scene.roots()) {
            Ref<SceneObject> r(root);
            if (r && !root->destroying_) destroyObjectNow(*root);
        }
    }
    // Hooks that keep making objects in a dying scene are not heard any more. A root whose
    // destroy is already under way up the stack is left to it.
    while (!scene.roots_.empty() && !scene.roots_.back()->destroying_) {
        destroyObjectNow(*scene.roots_.back(), false);
    }
}

// The hooks are protected in Component; EngineCore is its friend, so the frame loop calls them
// through these forwarders.
void EngineCore::start(Component& c) {
    c.start();
}
void EngineCore::update(Component& c) {
    c.update();
}
void EngineCore::lateUpdate(Component& c) {
    c.lateUpdate();
}
void EngineCore::pause(Component& c, bool paused) {
    c.onApplicationPause(paused);
}
void EngineCore::focus(Component& c, bool focused) {
    c.onApplicationFocus(focused);
}
void EngineCore::quit(Component& c) {
    c.onApplicationQuit();
}

}  // namespace detail
}  // namespace engine
