#pragma once

#include "engine/scene/Math.hpp"

namespace engine {

// One corner of a triangle handed to Renderer::drawTriangles.
//
// `position` is in reference-screen units (origin at the screen centre, y up); `uv` is the
// texture coordinate, 0..1 with (0, 0) the top-left texel of the image as stored (so a sprite
// drawn upright maps its top edge to v = 0); `color` multiplies the texel (or is the colour
// itself when untextured) and uses straight, not premultiplied, alpha: {1, 0, 0, 0.5} is
// half-transparent red.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color = Color::white();

    friend constexpr bool operator==(const Vertex&, const Vertex&) = default;
};

}  // namespace engine
