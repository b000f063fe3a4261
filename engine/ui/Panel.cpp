/*
 * Defines the area and opacity that a panel gives its contents. Panels form a chain through
 * parentPanel, which looks up the nearest enabled panel above; finalAlpha multiplies along that
 * chain and clipChainRect intersects along it. viewRect and showsPoint both build on the chain's
 * clip.
 */
#include "engine/ui/Panel.hpp"

#include <algorithm>

#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

Panel::Panel() : system_(&UiSystem::of(engine())) {
    system_->attach(gameObject(), this);
}

Panel::~Panel() {
    system_->detachFrom(gameObject(), &UiParts::panels, this);
}

Panel* Panel::find(const SceneObject& object) {
    const UiSystem* ui = object.engine().findExtension<UiSystem>();
    if (ui == nullptr) return nullptr;  // no panel was ever made in this engine
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (Panel* p = ui->enabledPanelOn(*o)) return p;
    }
    return nullptr;
}

float Panel::finalAlpha() const {
    float a = alpha_;
    for (const Panel* p = parentPanel(); p != nullptr; p = p->parentPanel())
        a *= p->alpha_;
    return a;
}

// The search starts at the parent object because find would return this very panel if it began
// here, and the loops over the chain would never end.
Panel* Panel::parentPanel() const {
    const SceneObject* parent = gameObject().parent();
    return parent != nullptr ? find(*parent) : nullptr;
}

void Panel::setClipSize(Vec2 size) {
    clipSize_ = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
}

void Panel::setClipRect(Vec2 centre, Vec2 size) {
    clipping_ = Clipping::Rect;
    clipCenter_ = centre;
    // The clip offset is left alone, so an offset already set still shifts the new rectangle.
    setClipSize(size);
}

std::optional<Rect> Panel::worldClipRect() const {
    if (clipping_ == Clipping::None) return std::nullopt;
    const Vec3 pos = gameObject().worldPosition();
    const Vec3 scale = gameObject().worldScale();
    // Centre 10, offset 5 and width 100 span -35 to 65 locally; at position 200 and scale 2 that
    // is 130 to 330.
    const Vec2 c = clipCenter_ + clipOffset_;
    const Vec2 half = clipSize_ * 0.5f;
    return Rect::fromCorners({pos.x + (c.x - half.x) * scale.x, pos.y + (c.y - half.y) * scale.y},
                             {pos.x + (c.x + half.x) * scale.x, pos.y + (c.y + half.y) * scale.y});
}

std::optional<Rect> Panel::clipChainRect() const {
    std::optional<Rect> out;
    for (const Panel* p = this; p != nullptr; p = p->parentPanel()) {
        // Panels that do not clip are passed over; an empty result means no panel in the chain
        // clips, which differs from a clip of zero size.
        if (auto r = p->worldClipRect()) out = out ? Rect::intersect(*out, *r) : *r;
    }
    return out;
}

Rect Panel::viewRect() const {
    if (auto r = clipChainRect()) return *r;
    return Rect::referenceScreen();
}

bool Panel::showsPoint(Vec2 point) const {
    const auto r = clipChainRect();
    // Without a clip every point counts as shown, even one outside the reference screen that
    // viewRect falls back to.
    return !r || r->contains(point);
}

Vec2 Panel::viewSize() const {
    return Rect::referenceScreen().size();
}

}  // namespace engine
