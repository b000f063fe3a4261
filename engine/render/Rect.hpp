#pragma once

#include <algorithm>

#include "engine/scene/Math.hpp"

namespace engine {

// An axis-aligned rectangle in reference-screen units (origin at the screen centre, y up):
// `x`, `y` is the corner with the smallest coordinates (bottom left), `width` and `height`
// grow right and up. A rectangle with no area is empty and contains nothing.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend constexpr bool operator==(Rect, Rect) = default;

    // Makes the rectangle of `size` centred on `centre`.
    static constexpr Rect fromCenter(Vec2 centre, Vec2 size) {
        return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    }
    // Makes the rectangle spanning two opposite corners, in any order.
    static constexpr Rect fromCorners(Vec2 a, Vec2 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) - std::min(a.x, b.x),
                std::max(a.y, b.y) - std::min(a.y, b.y)};
    }
    // The whole 1080 x 1920 reference screen.
    static constexpr Rect referenceScreen() { return {-540.0f, -960.0f, 1080.0f, 1920.0f}; }

    constexpr float left() const { return x; }
    constexpr float right() const { return x + width; }
    constexpr float bottom() const { return y; }
    constexpr float top() const { return y + height; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 size() const { return {width, height}; }
    // Tells whether the rectangle has no area (zero or negative width or height).
    constexpr bool empty() const { return !(width > 0.0f && height > 0.0f); }

    // Tells whether `p` lies inside; the left and bottom edges count, the right and top don't,
    // so two rectangles sharing an edge never both claim a point on it.
    constexpr bool contains(Vec2 p) const {
        return !empty() && p.x >= x && p.x < right() && p.y >= y && p.y < top();
    }
    // Returns the overlap of two rectangles; an empty rectangle (width and height 0) when they
    // do not overlap.
    static constexpr Rect intersect(Rect a, Rect b) {
        const float l = std::max(a.x, b.x);
        const float r = std::min(a.right(), b.right());
        const float bt = std::max(a.y, b.y);
        const float t = std::min(a.top(), b.top());
        if (!(r > l && t > bt)) return {l, bt, 0.0f, 0.0f};
        return {l, bt, r - l, t - bt};
    }
};

}  // namespace engine
