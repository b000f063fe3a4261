#pragma once

#include "engine/render/Rect.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

// Maps the 1080 x 1920 reference screen onto an output of any size, keeping its 9:16 shape:
// the reference screen is scaled as large as fits and centred, and the bars left over on the
// sides (a wide window) or at the top and bottom (a tall one) stay the clear colour.
//
// Output pixels have their origin at the top-left corner and y down, as windows and images
// do; reference units have theirs at the screen centre and y up. The mouse goes through
// `toReference`, drawing through `toOutput`, so a click lands on what was drawn under it.
struct Letterbox {
    static constexpr float referenceWidth = 1080.0f;
    static constexpr float referenceHeight = 1920.0f;

    // Output pixels per reference unit.
    float scale = 0.5f;
    // Output pixel position of the reference screen's top-left corner.
    Vec2 offset;
    // Output size in pixels.
    Vec2 output{540.0f, 960.0f};

    // Makes the mapping for an output of `width` x `height` pixels; a size of zero or less
    // (a minimised window) gives scale 0, and everything maps to the output's corner.
    static constexpr Letterbox fit(int width, int height) {
        Letterbox box;
        box.output = {static_cast<float>(width), static_cast<float>(height)};
        if (width <= 0 || height <= 0) {
            box.scale = 0.0f;
            box.offset = {};
            return box;
        }
        const float sx = box.output.x / referenceWidth;
        const float sy = box.output.y / referenceHeight;
        box.scale = sx < sy ? sx : sy;
        box.offset = {(box.output.x - referenceWidth * box.scale) * 0.5f,
                      (box.output.y - referenceHeight * box.scale) * 0.5f};
        return box;
    }

    // Returns the output pixel position of reference point `p`.
    constexpr Vec2 toOutput(Vec2 p) const {
        return {offset.x + (p.x + referenceWidth * 0.5f) * scale,
                offset.y + (referenceHeight * 0.5f - p.y) * scale};
    }
    // Returns the reference point under output pixel position `px`; points in the bars fall
    // outside Rect::referenceScreen(). With scale 0 it returns the screen centre.
    constexpr Vec2 toReference(Vec2 px) const {
        if (scale <= 0.0f) return {};
        return {(px.x - offset.x) / scale - referenceWidth * 0.5f,
                referenceHeight * 0.5f - (px.y - offset.y) / scale};
    }
    // Returns the output pixel rectangle (top-left origin, y down) covered by reference `r`.
    constexpr Rect toOutputRect(Rect r) const {
        const Vec2 topLeft = toOutput({r.left(), r.top()});
        return {topLeft.x, topLeft.y, r.width * scale, r.height * scale};
    }
};

}  // namespace engine
