/*
 * Hands an object to the toolkit's bring-forward; the instance form passes its own, and null is
 * ignored.
 */
#include "ui/UiLayer.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Depth.hpp"

namespace KepaEngine::Tools {

void UiLayer::BringForward() {
    BringForward(&gameObject());
}

void UiLayer::BringForward(engine::SceneObject* object) {
    if (object != nullptr) engine::bringForward(*object);
}

}  // namespace KepaEngine::Tools
