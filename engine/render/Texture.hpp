#pragma once

#include <string>

namespace engine {

// The parts of an image a 9-slice sprite keeps unstretched, in pixels from each edge.
struct SliceBorder {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;

    friend constexpr bool operator==(SliceBorder, SliceBorder) = default;
    // Tells whether any edge is kept (the image can be drawn sliced).
    constexpr bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

// An image the renderer can draw: a loaded picture, a rendered string or one made in code.
//
// Owned by the renderer that made it and valid only with that renderer; callers hold plain
// pointers (see Renderer for how long each kind lives). `width` and `height` are pixels, and
// also the natural size in reference-screen units: art is made for the 1080 x 1920 reference
// screen and text is rendered at reference scale, so a texture drawn at width x height units
// shows at its intended size. `border` comes from the manifest entry's "border" field
// ([left, bottom, right, top] in pixels) for pictures meant to be sliced, zero otherwise.
class Texture {
  public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width = 0;
    int height = 0;
    SliceBorder border;
    // The asset address it was loaded from, or a short description for text and code images.
    std::string name;

  protected:
    Texture() = default;
};

}  // namespace engine
