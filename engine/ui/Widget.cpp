/*
 * Holds the size, rectangle and panel lookups that the toolkit's widgets share. Joining the UI
 * system happens in the constructor and leaving it in the destructor, through one cached system
 * pointer. Rectangles and alpha are worked out afresh on each call from the object, the pivot and
 * the enabled panels, so nothing here needs invalidating.
 */
#include "engine/ui/Widget.hpp"

#include <algorithm>

#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/UiGeometry.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

Widget::Widget() : system_(&UiSystem::of(engine())) {
    system_->attach(gameObject(), this);
}

Widget::~Widget() {
    system_->detachFrom(gameObject(), &UiParts::widgets, this);
}

void Widget::setWidth(float width) {
    // The constant comes first on purpose: std::max returns its first argument when the comparison
    // fails, so a NaN width also becomes 0.
    width_ = std::max(0.0f, width);
}
void Widget::setHeight(float height) {
    height_ = std::max(0.0f, height);
}
void Widget::setSize(Vec2 size) {
    setWidth(size.x);
    setHeight(size.y);
}

Panel* Widget::panel() const {
    return Panel::find(gameObject());
}

float Widget::finalAlpha() const {
    const Panel* p = panel();
    return color_.a * (p != nullptr ? p->finalAlpha() : 1.0f);
}

Rect Widget::localRect() const {
    return {-pivot_.x * width_, -pivot_.y * height_, width_, height_};
}

Rect Widget::worldRect() const {
    const Rect local = localRect();
    const Vec3 pos = gameObject().worldPosition();
    const Vec3 scale = gameObject().worldScale();
    // Only position and scale are applied, not rotation. Width 100, pivot 0.5, scale 2 and
    // position 10 give -90 to 110.
    const Vec2 a{pos.x + local.left() * scale.x, pos.y + local.bottom() * scale.y};
    const Vec2 b{pos.x + local.right() * scale.x, pos.y + local.top() * scale.y};
    return Rect::fromCorners(a, b);
}

bool Widget::makePixelPerfect() {
    const std::optional<Vec2> native = nativeSize();
    if (!native) return false;
    setSize(*native);
    return true;
}

void Widget::buildGeometry(UiGeometry& /*out*/, const UiDrawContext& /*context*/) {}

}  // namespace engine
