#pragma once

// Rectangles of groups of widgets, and moves between reference units and an object's local
// units: what layouts, scroll views and drag objects measure content with.

#include <optional>

#include "engine/render/Rect.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class SceneObject;

// Returns the smallest rectangle (reference units) holding every live widget on `object`
// (when `includeSelf`) and below it; none when there is no such widget.
std::optional<Rect> widgetBounds(const SceneObject& object, bool includeSelf = true);
// Returns `point` (reference units) in the local units of `object`'s own space: relative to
// its position and divided by its world scale (an axis scaled to 0 maps to 0).
Vec2 worldToLocal(const SceneObject& object, Vec2 point);
// Returns `rect` (reference units) in the local units of `object`'s own space.
Rect worldToLocal(const SceneObject& object, Rect rect);
// Returns `rect` in `object`'s local units as reference units.
Rect localToWorld(const SceneObject& object, Rect rect);

}  // namespace engine
