/*
 * Turns a finger drag on the page background into MainScene calls: a press stores the start point,
 * each drag event reports the whole offset from it with a rising index, and the release sends the
 * end signal.
 */
#include "map/DragPage.hpp"

#include "engine/input/InputSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "map/MainScene.hpp"

namespace Mub {

void DragPage::awake() {
    panel = engine::Ref<engine::Panel>(engine::Panel::find(gameObject()));
}

void DragPage::onDragTargetPress(bool pressed) {
    _isPressed = pressed;
    // DragMapLayer picks the side on index 0, so the count restarts with each press.
    indexTouch = 0;
    engine::log().debug("Press {}", pressed);
    if (pressed) {
        cachePos = engine::InputSystem::of(engine()).pressPosition();
        return;
    }
    if (MainScene* scene = MainScene::Instance()) scene->DragMapLayer({0.0f, 0.0f}, 0, true);
}

void DragPage::onDrag(engine::Vec2) {
    if (!_isPressed) return;
    // The page wants the whole way since the press, not the toolkit's last step.
    const engine::Vec2 moved = engine::InputSystem::of(engine()).lastPosition() - cachePos;
    // Returns without counting, so index 0 carries a real movement to read the side from.
    if (moved.x == 0.0f && moved.y == 0.0f) return;
    const engine::Panel* view = panel.get();
    const float viewWidth = view != nullptr ? view->viewSize().x : MainScene::kPageWidth;
    // A panel 540 units wide gives a scale of 2, so 100 units of finger travel become 200 page
    // units.
    const float scale = viewWidth > 0.0f ? MainScene::kPageWidth / viewWidth : 1.0f;
    if (MainScene* scene = MainScene::Instance()) {
        scene->DragMapLayer(moved * scale, indexTouch, false);
    }
    ++indexTouch;
}

}  // namespace Mub
