#pragma once

// Base of the services that live for the whole run (game manager, timers, scene loader, sound,
// asset holder). T is the derived component itself:
// `class GameManager : public PersistentSingleton<GameManager>`.
//
// Each T has one static slot. While the game is playing, the first component of T to awake
// takes the slot, its object is moved out of the scene so it survives scene loads, and
// _enabled turns true. Every later copy (the one each newly loaded scene brings along)
// switches off and destroys its whole object at once and is never set up: its onAwake(),
// onEnable() and onDestroying() do not run, so a copy can never load saves or subscribe a
// second time. Instance() never makes
// anything; it fills an empty slot with a live T from the scene or answers nullptr.
// The slot is a weak reference, so it reads empty once its component is destroyed (also when a
// whole engine goes); it is cleared on destroy as well.
//
// Only a root object survives scene loads; keep persistent singletons on root objects.
// Derived classes do their awake and destroy work in onAwake() and onDestroying(); awake()
// and onDestroy() are final here so the slot step can never be skipped.

#include <type_traits>

#include "core/Singleton.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"

namespace KepaEngine::Tools {

template <class T>
class PersistentSingleton : public engine::Component {
  public:
    // Returns the slot as it is: no lookup; nullptr when empty.
    static T* InstanceRaw() { return _instance.get(); }

    // Returns the one T: the slot, else the first live T of the current engine's scenes (which
    // then takes the slot); nullptr when there is none or no engine.
    static T* Instance();

  protected:
    PersistentSingleton() = default;

    // Runs at the end of awake for every component except a copy that is removing itself.
    virtual void onAwake() {}
    // Runs when a component that ran onAwake is destroyed, before the slot is emptied.
    virtual void onDestroying() {}

    void awake() final;
    void onDestroy() final;

    // True once this component has become the run's instance.
    bool _enabled = false;

  private:
    static inline engine::Ref<T> _instance;
    bool duplicate_ = false;
};

template <class T>
T* PersistentSingleton<T>::Instance() {
    if (T* held = _instance.get()) return held;
    engine::Engine* engine = engine::Engine::current();
    if (engine == nullptr) return nullptr;
    T* found = findLiveComponent<T>(*engine);
    if (found != nullptr) _instance = engine::Ref<T>(found);
    return found;
}

template <class T>
void PersistentSingleton<T>::awake() {
    static_assert(std::is_base_of_v<PersistentSingleton<T>, T>,
                  "T must derive from PersistentSingleton<T>");
    if (engine().isPlaying()) {
        T* self = static_cast<T*>(this);
        T* held = _instance.get();
        if (held == nullptr) {
            _instance = engine::Ref<T>(self);
            gameObject().markPersistent();
            _enabled = true;
        } else if (held != self) {
            // Switched off first so the copy's onEnable, start and update never run in the
            // frame that is left before the deferred destroy.
            duplicate_ = true;
            gameObject().setActive(false);
            gameObject().destroy();
            return;
        }
    }
    onAwake();
}

template <class T>
void PersistentSingleton<T>::onDestroy() {
    if (duplicate_) return;
    onDestroying();
    if (_instance.get() == static_cast<T*>(this)) _instance.reset();
}

}  // namespace KepaEngine::Tools
