#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/SdlRendererBase.hpp"

struct SDL_Surface;

namespace engine {

// A renderer that draws into an image in memory, for screenshots, tests and the headless
// driver: no display, no graphics card, the same pixels on every machine for the same frame.
//
// Draws with SDL's software renderer on an RGB image with no alpha channel: an image with one
// would keep what the blending leaves in it (253 over an opaque clear, not 255) and a saved
// PNG would come out faintly see-through. Owns the image; pixels and savePng read the last
// frame drawn (or the one being drawn).
class OffscreenRenderer final : public SdlRendererBase {
  public:
    // Makes a `width` x `height` pixel image (540 x 960, half the reference screen, unless
    // told otherwise). Throws std::runtime_error when the size is not positive or memory
    // runs out.
    explicit OffscreenRenderer(int width = 540, int height = 960);
    ~OffscreenRenderer() override;

    // Returns the image size in pixels.
    int width() const;
    int height() const;
    // Returns the colour at pixel (`x`, `y`), top-left origin, as 0xRRGGBB; 0 outside the
    // image.
    std::uint32_t pixel(int x, int y) const;
    // Returns the image as RGBA pixels (alpha always 255), top row first.
    std::vector<unsigned char> readPixels() const;
    // Writes the image as a PNG file; returns false and logs why when it cannot.
    bool savePng(const std::filesystem::path& path) const;

  private:
    explicit OffscreenRenderer(SDL_Surface* surface);
    SDL_Surface* surface_;
};

}  // namespace engine
