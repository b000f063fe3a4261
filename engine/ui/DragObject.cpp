#include "engine/ui/DragObject.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Collider.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/UiBounds.hpp"

namespace engine {

namespace {

// Returns how far `b` must move to lie inside `v` (a wider `b` keeps its left/bottom edge on
// the area's).
Vec2 keepInside(Rect b, Rect v) {
    Vec2 o{};
    if (b.width >= v.width || b.left() < v.left()) {
        o.x = v.left() - b.left();
    } else if (b.right() > v.right()) {
        o.x = v.right() - b.right();
    }
    if (b.height >= v.height || b.bottom() < v.bottom()) {
        o.y = v.bottom() - b.bottom();
    } else if (b.top() > v.top()) {
        o.y = v.top() - b.top();
    }
    return o;
}

}  // namespace

SceneObject& DragObject::target() const {
    if (SceneObject* t = target_.get()) return *t;
    return gameObject();
}

Panel* DragObject::panel() const {
    SceneObject& t = target();
    // The target's own panel (a dragged card with a panel of its own) moves with it, so the
    // limit is the panel above.
    Panel* p = Panel::find(t);
    if (p != nullptr && &p->gameObject() == &t) p = p->parentPanel();
    return p;
}

void DragObject::onDrag(Vec2 delta) {
    if (!dragging_) return;
    SceneObject& t = target();
    const Vec2 step{delta.x * dragMovement.x, delta.y * dragMovement.y};
    t.setWorldPosition(t.worldPosition() + Vec3(step));
    if (restrictWithinPanel) restrictWithinBounds();
}

void DragObject::restrictWithinBounds() {
    SceneObject& t = target();
    std::optional<Rect> b = widgetBounds(t);
    if (!b) {
        if (const Collider* c = t.getComponent<Collider>()) b = c->worldBounds();
    }
    if (!b) {
        const Vec3 p = t.worldPosition();
        b = Rect{p.x, p.y, 0.0f, 0.0f};
    }
    const Panel* p = panel();
    const Rect area = p != nullptr ? p->viewRect() : Rect::referenceScreen();
    Vec2 o = keepInside(*b, area);
    if (dragMovement.x == 0.0f) o.x = 0.0f;
    if (dragMovement.y == 0.0f) o.y = 0.0f;
    if (o.x != 0.0f || o.y != 0.0f) t.setWorldPosition(t.worldPosition() + Vec3(o));
}

}  // namespace engine
