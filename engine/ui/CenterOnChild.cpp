/*
 * Keeps a scroll view resting on one of this object's children. While enabled it listens to the
 * view's onDragFinished; the listener runs recenter, which picks a child and passes it to
 * centerOn, which jumps or springs the content by the remaining offset. The raw pointer, its Ref
 * and the listener id describe one registration and change together in hook and unhook.
 */
#include "engine/ui/CenterOnChild.hpp"

#include <limits>

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/ScrollView.hpp"

namespace engine {

ScrollView* CenterOnChild::scrollView() const {
    return gameObject().getComponentInParent<ScrollView>();
}

void CenterOnChild::onEnable() {
    hook();
}
// The scroll view may have been added after this component was enabled.
void CenterOnChild::start() {
    if (!hookedRef_) hook();
}
void CenterOnChild::onDisable() {
    unhook();
}

void CenterOnChild::hook() {
    // Dropping the old registration first means a repeated call cannot leave two listeners, which
    // would recentre twice per drag.
    unhook();
    ScrollView* view = scrollView();
    if (view == nullptr) return;
    hooked_ = view;
    hookedRef_ = view;
    hookId_ = view->onDragFinished.add([this] { recenter(); });
}

void CenterOnChild::unhook() {
    // The Ref is tested before the raw pointer is used, since the view may have been destroyed
    // while hooked.
    if (hookedRef_ && hooked_ != nullptr) hooked_->onDragFinished.remove(hookId_);
    hooked_ = nullptr;
    hookedRef_.reset();
    hookId_ = 0;
}

void CenterOnChild::recenter() {
    ScrollView* view = scrollView();
    if (view == nullptr) return;
    const Vec2 centre = view->viewRect().center();
    // Where the glide would carry the content: the integral of a speed that decays
    // exponentially is speed / rate.
    Vec2 glide{};
    // Velocity 600 with deceleration 3 gives a glide of 200, so a child now 200 left of the centre
    // scores distance 0. Without deceleration, current positions decide.
    if (view->deceleration > 0.0f) glide = view->velocity() / view->deceleration;
    const bool useX = view->movement != ScrollMovement::Vertical;
    const bool useY = view->movement != ScrollMovement::Horizontal;

    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (SceneObject* child : gameObject().children()) {
        if (!child->activeInHierarchy()) continue;
        const Vec3 p = child->worldPosition();
        const Vec2 at{p.x + glide.x, p.y + glide.y};
        // An axis the view does not scroll along adds nothing, so a sideways offset in a vertical
        // list cannot affect the choice.
        const float dx = useX ? at.x - centre.x : 0.0f;
        const float dy = useY ? at.y - centre.y : 0.0f;
        const float d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = child;
        }
    }
    if (best != nullptr) centerOn(*best);
}

void CenterOnChild::centerOn(SceneObject& object, bool instantly) {
    ScrollView* view = scrollView();
    if (view == nullptr) return;
    centered_ = &object;
    const Vec2 centre = view->viewRect().center();
    const Vec3 p = object.worldPosition();
    const Vec2 delta{centre.x - p.x, centre.y - p.y};
    onCenter(&object);
    if (instantly) {
        view->stopMoving();
        view->moveRelative(delta);
        if (view->restrictWithinPanel) view->restrictWithinBounds(true);
        onFinished();
        return;
    }
    // The spring can end after this component is gone, so the callback checks the Ref before
    // touching `this`.
    Ref<Component> self(this);
    view->springBy(
        delta,
        [this, self] {
            if (self) onFinished();
        },
        springStrength);
}

}  // namespace engine
