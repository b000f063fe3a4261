#pragma once

// The shapes a sprite can take, as pure functions over a rectangle and a uv rectangle, so the
// sprite, the texture widget and tests share one implementation:
// - simple: one quad;
// - sliced: nine quads; the borders keep their size in pixels (one pixel = one local unit)
//   and only the middle stretches; borders wider than the rectangle shrink in proportion;
// - filled: the part of the quad that a fill amount 0..1 uncovers, growing from an origin:
//     Horizontal  origin 0 = from the left,  1 = from the right
//     Vertical    origin 0 = from the bottom, 1 = from the top
//     Radial90    a quarter turn around a corner: 0 = bottom-left, 1 = top-left,
//                 2 = top-right, 3 = bottom-right
//     Radial360   a full turn around the centre, starting at 0 = bottom, 1 = right,
//                 2 = top, 3 = left
//   Radial fills turn clockwise unless `clockwise` is false. The uncovered part keeps its
//   place on the picture: a half-filled bar shows the left half of the image, not a squeezed
//   whole.

#include "engine/render/Rect.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class UiGeometry;

enum class FillDirection { Horizontal, Vertical, Radial90, Radial360 };

namespace sprite_geometry {

// Adds `rect` showing `uv`.
void addSimple(UiGeometry& out, Rect rect, Rect uv, Color color);
// Adds `rect` as nine slices of a picture of `texturePixels` size with `border` in pixels;
// `fillCenter` false leaves the middle out (a frame).
void addSliced(UiGeometry& out, Rect rect, Rect uv, Vec2 texturePixels, SliceBorder border,
               bool fillCenter, Color color);
// Adds the part of `rect` that `amount` (clamped to 0..1) uncovers; nothing at 0.
void addFilled(UiGeometry& out, Rect rect, Rect uv, FillDirection direction, int origin,
               bool clockwise, float amount, Color color);

}  // namespace sprite_geometry
}  // namespace engine
