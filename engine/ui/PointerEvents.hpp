#pragma once

// PointerEvents turns the finger's calls on one object into plain callbacks, for code that
// wants to react to a press or a drag without writing a component:
//
//     PointerEvents::of(*background).click = [&] { closeDialog(); };
//
// Any callback left empty is not called. Setting drag, dragStart or dragEnd makes the object
// a drag receiver (see PointerHandler), so drags on objects below it come here too.

#include <functional>

#include "engine/scene/Component.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace engine {

class SceneObject;

class PointerEvents : public Component, public PointerHandler {
  public:
    // Returns the object's PointerEvents, adding one when it has none.
    static PointerEvents& of(SceneObject& object);

    std::function<void(bool pressed)> press;
    std::function<void()> click;
    std::function<void()> dragStart;
    std::function<void(Vec2 delta)> drag;
    std::function<void()> dragEnd;

    void onPress(bool pressed) override;
    void onClick() override;
    bool receivesDrag() const override;
    void onDragStart() override;
    void onDrag(Vec2 delta) override;
    void onDragEnd() override;
};

}  // namespace engine
