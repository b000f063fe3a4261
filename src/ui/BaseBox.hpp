#pragma once

// BaseBox<TBox, TItem, TInfo> is a list dialog that is also the single instance of its own
// dialog type (the shop, the missions, the map list...). TBox is the dialog itself:
// `class BoxMission : public BaseBox<BoxMission, ItemMission, MissionRow>`.
//
// Each TBox has one static slot, a weak reference: it reads as none once its dialog is
// destroyed, and Instance() then looks again. While the game is playing a new dialog takes
// the slot when it awakes. Instance() also finds a dialog that is hidden (dialogs usually
// start switched off), and only makes a new one when the scene holds none at all.
//
// Derived dialogs do their awake work in onAwake(); awake() is final so the slot step is
// never skipped.

#include <type_traits>

#include "core/SingletonName.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "ui/BaseNormalBox.hpp"

namespace KepaEngine::Tools {

template <class TBox, class TItem, class TInfo>
class BaseBox : public BaseNormalBox<TItem, TInfo> {
  public:
    // Returns the slot as it is, without any look-up; nullptr when empty.
    static TBox* InstanceRaw() { return _instance.get(); }

    // Returns the dialog: the slot, else a TBox of the loaded scenes (hidden ones included),
    // else a TBox on a new object of the active scene. nullptr with no engine, or once the
    // game stopped playing (nothing is made during teardown).
    static TBox* Instance() {
        if (TBox* held = _instance.get()) return held;
        engine::Engine* current = engine::Engine::current();
        if (current == nullptr) return nullptr;
        for (TBox* found : current->findObjectsOfType<TBox>(true)) {
            if (!found->isBeingDestroyed() && !found->gameObject().isBeingDestroyed()) {
                _instance = engine::Ref<TBox>(found);
                return found;
            }
        }
        if (!current->isPlaying()) return nullptr;
        engine::SceneObject* holder =
            current->activeScene().createObject(singletonObjectName(typeid(TBox)));
        TBox* made = holder->addComponent<TBox>();
        _instance = engine::Ref<TBox>(made);
        return made;
    }

  protected:
    BaseBox() = default;

    // Runs at the end of awake, after the dialog took the slot.
    virtual void onAwake() {}

    void awake() final {
        static_assert(std::is_base_of_v<BaseBox, TBox>, "TBox must derive from BaseBox");
        if (this->engine().isPlaying()) _instance = engine::Ref<TBox>(static_cast<TBox*>(this));
        onAwake();
    }

  private:
    static inline engine::Ref<TBox> _instance;
};

}  // namespace KepaEngine::Tools
