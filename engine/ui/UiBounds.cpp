/*
 * Measures the widgets of a subtree by walking it and growing one rectangle, and converts points
 * and rectangles between world and local units. The conversions use position and scale only, with
 * no rotation.
 */
#include "engine/ui/UiBounds.hpp"

#include <algorithm>

#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

namespace {

Rect unite(Rect a, Rect b) {
    const float l = std::min(a.left(), b.left());
    const float bt = std::min(a.bottom(), b.bottom());
    const float r = std::max(a.right(), b.right());
    const float t = std::max(a.top(), b.top());
    return {l, bt, r - l, t - bt};
}

// An inactive object ends its whole branch. `includeSelf` concerns the top object alone, since the
// recursion passes true.
void collect(const UiSystem& ui, const SceneObject& object, bool includeSelf,
             std::optional<Rect>& out) {
    if (!object.activeInHierarchy()) return;
    if (includeSelf) {
        if (const UiParts* parts = ui.partsOn(object)) {
            for (const Widget* w : parts->widgets) {
                if (!w->enabled()) continue;
                const Rect r = w->worldRect();
                // An empty `out` means nothing was found yet, so the first rectangle is taken as
                // it is; uniting it with a zero rectangle would drag the origin into the bounds.
                out = out ? unite(*out, r) : r;
            }
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        collect(ui, *object.child(i), true, out);
    }
}

}  // namespace

std::optional<Rect> widgetBounds(const SceneObject& object, bool includeSelf) {
    std::optional<Rect> out;
    // Widgets list themselves with the UI system; with none made yet there is nothing to find.
    if (const UiSystem* ui = object.engine().findExtension<UiSystem>()) {
        collect(*ui, object, includeSelf, out);
    }
    return out;
}

// With position 100 and scale 2, x = 140 becomes 20.
Vec2 worldToLocal(const SceneObject& object, Vec2 point) {
    const Vec3 pos = object.worldPosition();
    const Vec3 scale = object.worldScale();
    return {scale.x != 0.0f ? (point.x - pos.x) / scale.x : 0.0f,
            scale.y != 0.0f ? (point.y - pos.y) / scale.y : 0.0f};
}

// Two opposite corners are converted and the rectangle rebuilt from them, because a negative scale
// makes them change sides.
Rect worldToLocal(const SceneObject& object, Rect rect) {
    return Rect::fromCorners(worldToLocal(object, Vec2{rect.left(), rect.bottom()}),
                             worldToLocal(object, Vec2{rect.right(), rect.top()}));
}

// Undoes worldToLocal except on an axis scaled to 0, where the whole extent collapses onto the
// object's position.
Rect localToWorld(const SceneObject& object, Rect rect) {
    const Vec3 pos = object.worldPosition();
    const Vec3 scale = object.worldScale();
    return Rect::fromCorners({pos.x + rect.left() * scale.x, pos.y + rect.bottom() * scale.y},
                             {pos.x + rect.right() * scale.x, pos.y + rect.top() * scale.y});
}

}  // namespace engine
