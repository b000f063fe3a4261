#pragma once

#include "engine/render/SdlRendererBase.hpp"

struct SDL_Window;

namespace engine {

// The renderer of the game window: draws through an SDL_Renderer made on the window and shows
// each frame at endFrame.
//
// Keeps the 9:16 reference screen letterboxed in whatever size the window has now: the size
// is read at every beginFrame, so a resize needs no call. Owns its SDL_Renderer, not the
// window (the window must outlive it). A mouse position from a window event goes through
// windowToReference, which also undoes the difference between window points and output
// pixels on high-density screens.
class SdlRenderer final : public SdlRendererBase {
  public:
    struct Options {
        bool vsync = true;      // wait for the display at endFrame
        bool software = false;  // skip the graphics card (machines without a usable driver)
    };

    // Makes the renderer on `window`; falls back to SDL's software renderer when an
    // accelerated one cannot be made. Throws std::runtime_error when neither can.
    explicit SdlRenderer(SDL_Window* window);
    SdlRenderer(SDL_Window* window, Options options);
    ~SdlRenderer() override;

    // Shows the frame.
    void endFrame() override;

    // Returns the reference point under window position (`x`, `y`) in window points.
    Vec2 windowToReference(float x, float y) const;

  private:
    SDL_Window* window_;
};

}  // namespace engine
