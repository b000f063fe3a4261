#pragma once

// ActiveObjectReasons is the counted show/hide rule of the HUD's objects: each object keeps a
// list of reasons to hide it, and it is shown only while nobody holds a reason against it.
// The unlock conditions of the HUD (ObjectToCheckInfo) and the HUD itself go through the one
// list of their engine, so two callers hiding the same button for different reasons never
// undo each other.
//
// An engine extension (`ActiveObjectReasons::of(engine)`): it owns the lists, keyed by the
// objects' IDs and holding them weakly; a destroyed object's list is dropped the next time
// anything is named.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Ref.hpp"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace Mub {

class ActiveObjectReasons {
  public:
    explicit ActiveObjectReasons(engine::Engine& engine);

    // Returns the rule of `engine`, made on first use.
    static ActiveObjectReasons& of(engine::Engine& engine);

    // With `active` false adds `reason` (once) to the object's list and hides the object; with
    // `active` true removes it and shows the object once its list is empty. A null object
    // does nothing.
    void ActiveObject(engine::SceneObject* object, const std::string& reason, bool active);
    // Returns the reasons held against `object` (empty when none or never named).
    std::vector<std::string> reasonsOf(const engine::SceneObject& object) const;

  private:
    struct Entry {
        engine::Ref<engine::SceneObject> object;
        std::vector<std::string> reasons;
    };
    std::map<std::uint64_t, Entry> markActiveObject;
};

}  // namespace Mub
