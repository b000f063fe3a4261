/*
 * Passes each handler call on to the callback of the same purpose, testing it first because
 * calling an empty std::function throws std::bad_function_call.
 */
#include "engine/ui/PointerEvents.hpp"

#include "engine/scene/SceneObject.hpp"

namespace engine {

PointerEvents& PointerEvents::of(SceneObject& object) {
    if (auto* e = object.getComponent<PointerEvents>()) return *e;
    return *object.addComponent<PointerEvents>();
}

void PointerEvents::onPress(bool pressed) {
    if (press) press(pressed);
}

void PointerEvents::onClick() {
    if (click) click();
}

bool PointerEvents::receivesDrag() const {
    // Worked out on each call, so setting or clearing a callback later changes the answer.
    return static_cast<bool>(drag) || static_cast<bool>(dragStart) || static_cast<bool>(dragEnd);
}

void PointerEvents::onDragStart() {
    if (dragStart) dragStart();
}

void PointerEvents::onDrag(Vec2 delta) {
    if (drag) drag(delta);
}

void PointerEvents::onDragEnd() {
    if (dragEnd) dragEnd();
}

}  // namespace engine
