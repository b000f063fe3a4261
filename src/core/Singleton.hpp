#pragma once

// Base of the services and dialogs that exist once per scene (HUD, main scene, the Box...
// dialogs). T is the derived component itself: `class HUDManager : public Singleton<HUDManager>`.
//
// Each T has one static slot. While the game is playing, a new component of T takes the slot
// when it awakes, unless replaceNew is false and the slot is already held: the newest
// component wins by default. A component that loses the slot keeps living. Instance() fills an
// empty slot with a live T from the scene, or makes an object with a T when there is none.
// The slot is a weak reference, so it reads empty as soon as its component is destroyed (also
// when a whole engine goes), and it is cleared on destroy as well.
//
// Derived classes do their awake and destroy work in onAwake() and onDestroying(); awake()
// and onDestroy() are final here so the slot step can never be skipped by a forgotten call to
// the base.

#include <type_traits>

#include "core/SingletonName.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"

namespace KepaEngine::Tools {

template <class T>
class Singleton : public engine::Component {
  public:
    // Whether this component takes the slot from a component already in it (true unless a
    // derived constructor says otherwise).
    bool replaceNew = true;

    // Returns the slot as it is: no lookup, nothing made; nullptr when empty.
    static T* InstanceRaw() { return _instance.get(); }
    // Puts instance (or nothing) into the slot.
    static void InstanceRaw(T* instance) { _instance = engine::Ref<T>(instance); }

    // Returns the one T: the slot, else the first live T of the current engine's scenes, else
    // a T on a new object of the active scene. Makes nothing (answers nullptr) when there is
    // no engine or the game is no longer playing, so teardown never builds new objects.
    static T* Instance();

  protected:
    Singleton() = default;

    // Runs at the end of awake, after the slot step (InstanceRaw() already tells whether this
    // component won it).
    virtual void onAwake() {}
    // Runs when the component is destroyed, before the slot is emptied.
    virtual void onDestroying() {}

    void awake() final;
    void onDestroy() final;

  private:
    static inline engine::Ref<T> _instance;
};

// Returns the first T of the engine that is live and not on its way out, or nullptr.
template <class T>
T* findLiveComponent(engine::Engine& engine) {
    for (T* candidate : engine.findObjectsOfType<T>()) {
        if (candidate->isLive() && !candidate->isBeingDestroyed() &&
            !candidate->gameObject().isBeingDestroyed()) {
            return candidate;
        }
    }
    return nullptr;
}

template <class T>
T* Singleton<T>::Instance() {
    if (T* held = _instance.get()) return held;
    engine::Engine* engine = engine::Engine::current();
    if (engine == nullptr) return nullptr;
    if (T* found = findLiveComponent<T>(*engine)) {
        _instance = engine::Ref<T>(found);
        return found;
    }
    if (!engine->isPlaying()) return nullptr;
    engine::SceneObject* holder =
        engine->activeScene().createObject(singletonObjectName(typeid(T)));
    T* made = holder->addComponent<T>();
    _instance = engine::Ref<T>(made);
    return made;
}

template <class T>
void Singleton<T>::awake() {
    static_assert(std::is_base_of_v<Singleton<T>, T>, "T must derive from Singleton<T>");
    if (engine().isPlaying() && (replaceNew || _instance.get() == nullptr)) {
        _instance = engine::Ref<T>(static_cast<T*>(this));
    }
    onAwake();
}

template <class T>
void Singleton<T>::onDestroy() {
    onDestroying();
    if (_instance.get() == static_cast<T*>(this)) _instance.reset();
}

}  // namespace KepaEngine::Tools
