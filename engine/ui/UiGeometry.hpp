#pragma once

// UiGeometry is what one widget hands to the renderer for a frame: a texture (or none) and
// triangles. Widgets fill it in their own local units (the object's position is the origin,
// before its scale); the UI system then moves it to reference-screen units and submits it.
//
// Texture coordinates follow the renderer: 0..1 with v = 0 at the top of the image. The
// helpers here map a point of a widget's rectangle to the matching point of a uv rectangle,
// so a fill or a slice picks exactly the part of the picture that lies under it.

#include <span>
#include <vector>

#include "engine/render/Rect.hpp"
#include "engine/render/Vertex.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class Texture;

class UiGeometry {
  public:
    const Texture* texture = nullptr;
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    // Empties the buffers and forgets the texture.
    void clear();
    // Tells whether there is no triangle to draw.
    bool empty() const { return indices.empty(); }

    // Adds a quad covering `rect` showing the part `uv` of the texture (v down, as the
    // renderer reads it; a negative width or height flips it). Empty rects add nothing.
    void addQuad(Rect rect, Rect uv, Color color);
    // Adds a fan from `centre` through `rim` (in order); each vertex's uv is where it lies in
    // `area` mapped onto `uv`. Fewer than two rim points add nothing.
    void addFan(Vec2 centre, std::span<const Vec2> rim, Rect area, Rect uv, Color color);

    // Moves every vertex from local units to reference units: p * scale + origin.
    void transform(Vec2 origin, Vec2 scale);
    // Returns the area the triangles cover, in square units (for checks and tests).
    float area() const;
    // Returns the smallest rectangle holding every vertex used by a triangle.
    Rect bounds() const;

    // Returns the point of `uv` that matches `p` of `area` (top-left of `area` is uv.x, uv.y).
    static Vec2 mapUv(Vec2 p, Rect area, Rect uv);
};

}  // namespace engine
