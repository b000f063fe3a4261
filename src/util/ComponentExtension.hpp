#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"

namespace KepaEngine::Tools {

// Scene-wide component searches.
//
// Monos() is the expensive one (every component of every loaded scene) and is computed once,
// then kept until changeScene() forgets it: callers ask it many times while a scene is up and
// the list only goes stale when the scene changes. Its entries are weak, so one destroyed
// meanwhile reads as none rather than dangling.
class ComponentExtension {
  public:
    // Returns every T of the current engine's loaded scenes (active one first, then the
    // persistent one), inactive objects included; empty with no engine.
    template <class T>
    static std::vector<T*> FindObjectsOfTypeAll() {
        engine::Engine* current = engine::Engine::current();
        if (current == nullptr) return {};
        return current->findObjectsOfType<T>(true);
    }

    // Returns every component of the loaded scenes, computed on first use after a
    // changeScene() (or ever) and kept.
    static const std::vector<engine::Ref<engine::Component>>& Monos();
    // Forgets the kept list; the scene loader calls it when a scene changes.
    static void changeScene();

  private:
    static inline std::vector<engine::Ref<engine::Component>> monos_;
    static inline bool haveMonos_ = false;
};

}  // namespace KepaEngine::Tools
