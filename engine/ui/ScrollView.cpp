/*
 * Moves an object by finger, leftover speed or spring, and brings it back when its bounds leave
 * the window. Every movement goes through moveContent, and offsetFor works out each correction.
 * While the finger is down the drag callbacks move the content and update only turns frameDrag_
 * into velocity_; after release update runs either the spring or the glide, then settle.
 * movingReported_ is set when a drag ends or a spring starts, and cleared when settle reports
 * rest.
 */
#include "engine/ui/ScrollView.hpp"

#include <cmath>

#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/UiBounds.hpp"

namespace engine {

namespace {

// Below these the content counts as still: a tenth of a unit per second, half a unit of gap.
constexpr float kRestSpeed = 0.1f;
constexpr float kSnapGap = 0.5f;
// How fast momentum dies while it carries the content further past an end.
constexpr float kOverscrollDeceleration = 25.0f;
// How much of the finger's speed of each frame goes into the glide speed.
constexpr float kVelocityBlend = 0.5f;

bool isZero(Vec2 v) {
    return v.x == 0.0f && v.y == 0.0f;
}

// Looks on the object itself only: a panel further up does not move with this object, so its clip
// needs no counter-shift.
Panel* ownPanel(const SceneObject& o) {
    for (Panel* p : o.getComponents<Panel>()) {
        if (p->enabled()) return p;
    }
    return nullptr;
}

}  // namespace

Panel* ScrollView::panel() const {
    return Panel::find(gameObject());
}

Rect ScrollView::viewRect() const {
    const Panel* p = panel();
    return p != nullptr ? p->viewRect() : Rect::referenceScreen();
}

std::optional<Rect> ScrollView::contentBounds() const {
    if (boundsProvider_) return boundsProvider_();
    return widgetBounds(gameObject(), false);
}

// Y grows upwards here. Content that fits, or whose start edge lies inside the window, is aligned
// at its start; otherwise a gap at the far end is closed. With the window's top at 400 and the
// content's at 300, o.y is 100.
Vec2 ScrollView::offsetFor(Rect b) const {
    const Rect v = viewRect();
    Vec2 o{};
    if (movement != ScrollMovement::Vertical) {
        if (b.width <= v.width || b.left() > v.left()) {
            o.x = v.left() - b.left();
        } else if (b.right() < v.right()) {
            o.x = v.right() - b.right();
        }
    }
    if (movement != ScrollMovement::Horizontal) {
        if (b.height <= v.height || b.top() < v.top()) {
            o.y = v.top() - b.top();
        } else if (b.bottom() > v.bottom()) {
            o.y = v.bottom() - b.bottom();
        }
    }
    // Drops rounding residue, since the callers test for exact zero and the content would
    // otherwise never count as at rest.
    if (std::fabs(o.x) < 1e-3f) o.x = 0.0f;
    if (std::fabs(o.y) < 1e-3f) o.y = 0.0f;
    return o;
}

Vec2 ScrollView::constraintOffset() const {
    const std::optional<Rect> b = contentBounds();
    return b ? offsetFor(*b) : Vec2{};
}

bool ScrollView::canMoveHorizontally() const {
    if (movement == ScrollMovement::Vertical) return false;
    if (!disableDragIfFits) return true;
    const auto b = contentBounds();
    // Unknown bounds count as larger than the window, so an endless list can still be dragged.
    return !b || b->width > viewRect().width;
}

bool ScrollView::canMoveVertically() const {
    if (movement == ScrollMovement::Horizontal) return false;
    if (!disableDragIfFits) return true;
    const auto b = contentBounds();
    return !b || b->height > viewRect().height;
}

Vec2 ScrollView::filter(Vec2 delta) const {
    if (movement == ScrollMovement::Vertical) delta.x = 0.0f;
    if (movement == ScrollMovement::Horizontal) delta.y = 0.0f;
    return delta;
}

void ScrollView::moveContent(Vec2 delta) {
    if (isZero(delta)) return;
    SceneObject& o = gameObject();
    o.setWorldPosition(o.worldPosition() + Vec3(delta));
    if (Panel* p = ownPanel(o)) {
        const Vec3 scale = o.worldScale();
        // The clip offset is in local units: at scale 2, a move of 10 shifts it by 5. A zero scale
        // gives no shift instead of a division by zero.
        const Vec2 local{scale.x != 0.0f ? delta.x / scale.x : 0.0f,
                         scale.y != 0.0f ? delta.y / scale.y : 0.0f};
        p->setClipOffset(p->clipOffset() - local);
    }
}

void ScrollView::moveRelative(Vec2 delta) {
    moveContent(filter(delta));
}

bool ScrollView::restrictWithinBounds(bool instantly) {
    const Vec2 o = constraintOffset();
    if (isZero(o)) return false;
    if (instantly) {
        stopMoving();
        moveContent(o);
    } else {
        springBy(o);
    }
    return true;
}

void ScrollView::resetPosition() {
    stopMoving();
    const auto b = contentBounds();
    if (!b) return;
    const Rect v = viewRect();
    moveContent(filter({v.left() - b->left(), v.top() - b->top()}));
}

void ScrollView::setDragAmount(float x, float y) {
    stopMoving();
    const auto b = contentBounds();
    if (!b) return;
    const Rect v = viewRect();
    x = std::isnan(x) ? 0.0f : std::fmin(std::fmax(x, 0.0f), 1.0f);
    y = std::isnan(y) ? 0.0f : std::fmin(std::fmax(y, 0.0f), 1.0f);
    const float rangeX = std::fmax(0.0f, b->width - v.width);
    const float rangeY = std::fmax(0.0f, b->height - v.height);
    const float left = v.left() - rangeX * x;
    // Later content lies lower, so showing it means raising the top edge: content 3000 high in a
    // window of 1000 has a range of 2000, and y = 0.5 puts its top 1000 above the window's.
    const float top = v.top() + rangeY * y;
    moveContent(filter({left - b->left(), top - b->top()}));
}

void ScrollView::scrollToEnd() {
    setDragAmount(1.0f, 1.0f);
}

void ScrollView::springBy(Vec2 delta, std::function<void()> onFinished, float strength) {
    delta = filter(delta);
    if (restrictWithinPanel) {
        if (const auto b = contentBounds()) {
            const Rect moved{b->x + delta.x, b->y + delta.y, b->width, b->height};
            // Shortens the slide to end at the bounds: with the content's bottom 100 below the
            // window's, a delta of 300 would overshoot by 200, so 100 remains.
            delta = delta + offsetFor(moved);
        }
    }
    velocity_ = {};
    springing_ = true;
    springLeft_ = delta;
    springRate_ = strength > 0.0f ? strength : springStrength;
    springDone_ = std::move(onFinished);
    movingReported_ = true;
}

void ScrollView::stopMoving() {
    velocity_ = {};
    springing_ = false;
    springLeft_ = {};
    // The callback of an interrupted slide is dropped without being called.
    springDone_ = nullptr;
}

bool ScrollView::isMoving() const {
    if (springing_ || !isZero(velocity_)) return true;
    // Content out of bounds counts as moving only if a spring will pull it back, which needs the
    // finger to be up.
    if (pressed_ || !restrictWithinPanel || dragEffect != DragEffect::MomentumAndSpring) {
        return false;
    }
    return !isZero(constraintOffset());
}

void ScrollView::foldVelocity() {
    const double dt = engine().time().unscaledDeltaTime;
    if (dt > 0.0) {
        const Vec2 speed = frameDrag_ / static_cast<float>(dt);
        // Averages the old speed with this frame's: 10 units in 0.02 s is 500 per second, so from
        // rest velocity_ becomes 250. A frame without movement halves it, so holding still before
        // release fades the glide.
        velocity_ = velocity_ + (speed - velocity_) * kVelocityBlend;
    }
    frameDrag_ = {};
}

void ScrollView::onDragTargetPress(bool pressed) {
    pressed_ = pressed;
    if (pressed) {
        stopMoving();
        frameDrag_ = {};
    }
}

void ScrollView::onDragStart() {
    // Leaves dragging_ false, which makes onDrag and onDragEnd ignore the rest of this gesture.
    if (!canMoveHorizontally() && !canMoveVertically()) return;
    stopMoving();
    dragging_ = true;
    onDragStarted();
}

void ScrollView::onDrag(Vec2 delta) {
    if (!dragging_) return;
    delta = filter(delta);
    if (!canMoveHorizontally()) delta.x = 0.0f;
    if (!canMoveVertically()) delta.y = 0.0f;
    const bool spring = dragEffect == DragEffect::MomentumAndSpring;
    if (restrictWithinPanel && spring) {
        // Past an end the content follows the finger at half speed, so the edge feels elastic.
        const Vec2 o = constraintOffset();
        // The offset points back to the bounds, so a negative product means pulling further out:
        // with o.y = 100, a delta of -20 becomes -10.
        if (o.x != 0.0f && delta.x * o.x < 0.0f) delta.x *= 0.5f;
        if (o.y != 0.0f && delta.y * o.y < 0.0f) delta.y *= 0.5f;
    }
    moveContent(delta);
    if (restrictWithinPanel && !spring) {
        const Vec2 o = constraintOffset();
        moveContent(o);
        // Counts the correction too, so the speed reflects how far the content really moved.
        delta = delta + o;
    }
    frameDrag_ += delta;
}

void ScrollView::onDragEnd() {
    if (!dragging_) return;
    dragging_ = false;
    // The speed of the last frame counts before anyone (a centring helper) decides on it.
    foldVelocity();
    if (dragEffect == DragEffect::None) velocity_ = {};
    movingReported_ = true;
    onDragFinished();
}

void ScrollView::onDisable() {
    stopMoving();
    // Without this reset, update would keep returning early after re-enabling if the release never
    // arrived.
    pressed_ = false;
    dragging_ = false;
    frameDrag_ = {};
}

void ScrollView::update() {
    if (pressed_) {
        if (dragging_) foldVelocity();
        return;
    }
    const double dtd = engine().time().unscaledDeltaTime;
    if (!(dtd > 0.0)) return;
    const float dt = static_cast<float>(dtd);

    if (springing_) {
        // Exponential closing makes the pace independent of the frame rate: at rate 13 and 1/60 s,
        // about 19% of the gap goes each frame.
        const float f = 1.0f - std::exp(-springRate_ * dt);
        Vec2 step = springLeft_ * f;
        const bool done = (springLeft_ - step).length() < kSnapGap;
        if (done) step = springLeft_;
        moveContent(step);
        springLeft_ -= step;
        if (done) {
            springing_ = false;
            // The state is cleared and the callback moved out before the call, because it may
            // start another slide through springBy, which sets both again.
            auto callback = std::move(springDone_);
            springDone_ = nullptr;
            if (callback) callback();
        }
        settle();
        return;
    }

    const bool springs = restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring;
    if (!isZero(velocity_)) {
        if (springs) {
            const Vec2 o = constraintOffset();
            // Speed leading further out dies quickly; speed leading back in is left alone.
            if (o.x != 0.0f && velocity_.x * o.x < 0.0f) {
                velocity_.x *= std::exp(-kOverscrollDeceleration * dt);
            }
            if (o.y != 0.0f && velocity_.y * o.y < 0.0f) {
                velocity_.y *= std::exp(-kOverscrollDeceleration * dt);
            }
        }
        moveContent(filter(velocity_ * dt));
        velocity_ = velocity_ * std::exp(-deceleration * dt);
        if (velocity_.length() < kRestSpeed) velocity_ = {};
    }
    if (restrictWithinPanel) {
        const Vec2 o = constraintOffset();
        if (!isZero(o)) {
            if (springs) {
                Vec2 step = o * (1.0f - std::exp(-springStrength * dt));
                if ((o - step).length() < kSnapGap) step = o;
                moveContent(step);
            } else {
                moveContent(o);
                // Hitting a hard end stops the glide on that axis only; the other axis keeps its
                // speed.
                if (o.x != 0.0f) velocity_.x = 0.0f;
                if (o.y != 0.0f) velocity_.y = 0.0f;
            }
        }
    }
    settle();
}

void ScrollView::settle() {
    if (!movingReported_) return;
    if (isMoving()) return;
    // Cleared before the event is raised, so a listener that starts a new slide can set it again.
    movingReported_ = false;
    onStoppedMoving();
}

}  // namespace engine
