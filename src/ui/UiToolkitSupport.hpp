#pragma once

// Adding a piece of interface (an entry, a badge) under another, drawn on top of it.

#include <string>

namespace engine {
class SceneObject;
}

namespace KepaEngine::Tools {

class UiToolkitSupport {
  public:
    // Builds the registered template `templateName` under `parent` and returns its root.
    // Unless the parent has its own panel, the copy's widgets are shifted (keeping their
    // order) so its first widget lies one above the nearest widget on or above the parent.
    // Returns nullptr (logged) for an unknown template or a null parent.
    static engine::SceneObject* addChildObjectUi(engine::SceneObject* parent,
                                                 const std::string& templateName);
};

}  // namespace KepaEngine::Tools
