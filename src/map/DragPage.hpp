#pragma once

// DragPage is the page's drag area: a full-page collider behind the creatures that turns the
// finger's movement into MainScene::DragMapLayer calls, so sliding the background sideways
// turns the page. Drags that start on a creature stay with the creature (its own drag object
// is nearer), and so do drags on anything with a drag receiver of its own.
//
// It hands the main scene the finger's whole movement since the press, scaled from the
// screen's units to the 1080 page units, and counts the drag events so the first one can be
// told apart; the release always ends the drag.

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace engine {
class Panel;
}

namespace Mub {

class DragPage : public engine::Component, public engine::PointerHandler {
  public:
    bool _isPressed = false;
    // Where the finger went down (reference units).
    engine::Vec2 cachePos;
    // Drag events handed on since the press.
    int indexTouch = 0;
    // The panel the strip draws in (found when created).
    engine::Ref<engine::Panel> panel;

    bool receivesDrag() const override { return true; }
    void onDragTargetPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;

  protected:
    void awake() override;
};

}  // namespace Mub
