#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/render/Letterbox.hpp"
#include "engine/render/Rect.hpp"
#include "engine/render/TextStyle.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Vertex.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

// Everything the game and the widget toolkit draw goes through here: coloured and textured
// triangles in reference-screen units, nested clip rectangles, pictures by asset address and
// strings rendered to textures. Two implementations: SdlRenderer (a window) and
// OffscreenRenderer (an image in memory, saved as PNG; no display needed).
//
// The contract every caller relies on:
//  - Coordinates are reference-screen units: 1080 x 1920, origin at the centre, y up. The
//    renderer letterboxes that screen onto its output (see Letterbox).
//  - A frame is beginFrame ... endFrame; draw calls outside a frame are ignored. Draws land
//    in call order, later over earlier, blended by straight alpha.
//  - Clips nest: pushClip intersects with the clip in force, popClip restores it. A frame
//    starts unclipped (the whole reference screen) and endFrame drops clips left pushed.
//  - Nothing here throws or crashes on bad input: a missing picture or font is logged once
//    and draws as nothing; triangles with an out-of-range index are dropped and logged.
//  - Texture lifetimes: pictures (`texture`) and images made with `createTexture` live as
//    long as the renderer. A text texture stays valid at least until the end of the frame
//    after the last one that asked for it; strings nobody asks for are freed, so counters
//    that change every frame do not pile up.
//  - Main thread only.
class Renderer {
  public:
    virtual ~Renderer() = default;

    // Starts a frame: clears the whole output (bars included) to `clear`.
    virtual void beginFrame(Color clear) = 0;
    // Ends the frame and shows it (a window) or keeps it for reading (offscreen).
    virtual void endFrame() = 0;

    // Draws triangles from `vertices`, three indices per triangle (`indices` empty: vertices
    // taken three at a time). `texture` null draws the vertex colours alone. A partial last
    // triangle is ignored; an index outside `vertices` drops the whole call and logs.
    virtual void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // Limits drawing to `clip` (reference units) intersected with the clip in force.
    virtual void pushClip(Rect clip) = 0;
    // Restores the clip in force before the matching pushClip; extra pops are ignored.
    virtual void popClip() = 0;

    // Returns the picture at asset `address`, loading it through the asset system the first
    // time and keeping it; nullptr (logged once per address) when it is missing or bad.
    virtual const Texture* texture(const std::string& address) = 0;
    // Returns `utf8` rendered in `style`, cached per string and style; nullptr for an empty
    // string or when no font can be found (logged once per font).
    virtual const Texture* text(const TextStyle& style, std::string_view utf8) = 0;
    // Returns the size in reference units `utf8` takes in `style`; `wrapWidth` > 0 wraps at
    // that width instead of the style's own. {0, 0} for an empty string or a missing font.
    virtual Vec2 measureText(const TextStyle& style, std::string_view utf8,
                             float wrapWidth = 0.0f) = 0;
    // Makes a texture from `rgba` (width x height pixels, 4 bytes each, straight alpha, top
    // row first), named `name`; nullptr (logged) when the sizes do not match.
    virtual const Texture* createTexture(std::string name, int width, int height,
                                         std::span<const unsigned char> rgba) = 0;

    // Returns the mapping of the reference screen onto the output as it is now.
    virtual Letterbox letterbox() const = 0;

    // Draws `rect` filled with `color`.
    void drawRect(Rect rect, Color color);
    // Draws `texture` stretched over `rect`, tinted by `tint`; `uv` picks the part of the
    // image (0..1, top-left origin). Nothing when `texture` is null.
    void drawTexture(const Texture* texture, Rect rect, Color tint = Color::white(),
                     Rect uv = {0.0f, 0.0f, 1.0f, 1.0f});
};

}  // namespace engine
