#pragma once

// UiLayer raises an object above the rest of its panel (a card being dragged, a dialog
// coming to the front): the toolkit's bring-forward, bound to buttons and events.

#include "engine/scene/Component.hpp"

namespace engine {
class SceneObject;
}

namespace KepaEngine::Tools {

class UiLayer : public engine::Component {
  public:
    // Raises this component's object above its siblings.
    void BringForward();
    // Raises `object` above its siblings; nothing for nullptr.
    static void BringForward(engine::SceneObject* object);
};

}  // namespace KepaEngine::Tools
