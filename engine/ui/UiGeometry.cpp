/*
 * Collects triangles as a vertex list plus indices into it, and measures or moves them afterwards.
 * Shapes are appended one after another, so several can share one buffer until clear() is called.
 */
#include "engine/ui/UiGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Clearing the vectors keeps their capacity, so a reused buffer need not allocate again for
// similar content.
void UiGeometry::clear() {
    texture = nullptr;
    vertices.clear();
    indices.clear();
}

Vec2 UiGeometry::mapUv(Vec2 p, Rect area, Rect uv) {
    // An area with no extent on an axis maps to the start of the uv there instead of dividing by
    // zero. Vertically the distance is taken from the top: y = 75 in an area from 0 to 100 gives
    // 0.25.
    const float fx = area.width != 0.0f ? (p.x - area.left()) / area.width : 0.0f;
    const float fy = area.height != 0.0f ? (area.top() - p.y) / area.height : 0.0f;
    return {uv.x + fx * uv.width, uv.y + fy * uv.height};
}

void UiGeometry::addQuad(Rect rect, Rect uv, Color color) {
    if (rect.empty()) return;
    // Taken before the vertices are added, so the indices point past those of earlier shapes.
    const int base = static_cast<int>(vertices.size());
    // Top-left, top-right, bottom-right, bottom-left: the renderer's own corner order.
    vertices.push_back({{rect.left(), rect.top()}, {uv.x, uv.y}, color});
    vertices.push_back({{rect.right(), rect.top()}, {uv.x + uv.width, uv.y}, color});
    vertices.push_back({{rect.right(), rect.bottom()}, {uv.x + uv.width, uv.y + uv.height}, color});
    vertices.push_back({{rect.left(), rect.bottom()}, {uv.x, uv.y + uv.height}, color});
    for (int i : {0, 1, 2, 0, 2, 3})
        indices.push_back(base + i);
}

void UiGeometry::addFan(Vec2 centre, std::span<const Vec2> rim, Rect area, Rect uv, Color color) {
    if (rim.size() < 2) return;
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({centre, mapUv(centre, area, uv), color});
    for (Vec2 p : rim)
        vertices.push_back({p, mapUv(p, area, uv), color});
    // A rim of n points gives n - 1 triangles. The last point isn't joined to the first, so a
    // closed shape must repeat its first point.
    for (int i = 0; i + 1 < static_cast<int>(rim.size()); ++i) {
        indices.push_back(base);
        indices.push_back(base + 1 + i);
        indices.push_back(base + 2 + i);
    }
}

// Changes the vertices in place, so a second call moves them again.
void UiGeometry::transform(Vec2 origin, Vec2 scale) {
    for (Vertex& v : vertices) {
        v.position = {v.position.x * scale.x + origin.x, v.position.y * scale.y + origin.y};
    }
}

float UiGeometry::area() const {
    float sum = 0.0f;
    // Half the absolute cross product of two sides, so winding doesn't matter; overlapping
    // triangles are counted more than once.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2 a = vertices[indices[i]].position;
        const Vec2 b = vertices[indices[i + 1]].position;
        const Vec2 c = vertices[indices[i + 2]].position;
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

Rect UiGeometry::bounds() const {
    if (indices.empty()) return {};
    // The limits start inside out so that the first vertex replaces all four.
    float l = std::numeric_limits<float>::max(), b = l;
    float r = std::numeric_limits<float>::lowest(), t = r;
    for (int i : indices) {
        const Vec2 p = vertices[i].position;
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        b = std::min(b, p.y);
        t = std::max(t, p.y);
    }
    return {l, b, r - l, t - b};
}

}  // namespace engine
