/*
 * Sets up an SDL renderer on an existing window, presents finished frames and turns window
 * positions into reference points. Drawing itself is left to the base class. The mouse mapping
 * asks SDL for both sizes on each call and keeps no state of its own.
 */
#include "engine/render/SdlRenderer.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <stdexcept>

#include "engine/log/Log.hpp"

namespace engine {

namespace {

// Falls through from accelerated to software, and throws only when the software attempt fails too.
// Vsync is requested only for the accelerated one.
SDL_Renderer* makeRenderer(SDL_Window* window, SdlRenderer::Options options) {
    if (window == nullptr) throw std::runtime_error("no window to draw in");
    SDL_Renderer* renderer = nullptr;
    if (!options.software) {
        Uint32 flags = SDL_RENDERER_ACCELERATED;
        if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer = SDL_CreateRenderer(window, -1, flags);
        if (renderer == nullptr) {
            log().warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
        }
    }
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        throw std::runtime_error(fmt::format("cannot draw in the window: {}", SDL_GetError()));
    }
    return renderer;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Window* window) : SdlRenderer(window, Options{}) {}

SdlRenderer::SdlRenderer(SDL_Window* window, Options options)
    : SdlRendererBase(makeRenderer(window, options)), window_(window) {}

SdlRenderer::~SdlRenderer() {
    shutdown();
}

void SdlRenderer::endFrame() {
    // The base completes the frame before it is presented.
    finishFrame();
    if (sdl() != nullptr) SDL_RenderPresent(sdl());
}

Vec2 SdlRenderer::windowToReference(float x, float y) const {
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    int outputW = 0;
    int outputH = 0;
    if (sdl() != nullptr) SDL_GetRendererOutputSize(sdl(), &outputW, &outputH);
    // With a 540 x 960 point window and a 1080 x 1920 pixel output both ratios are 2, so (270,
    // 480) becomes pixel (540, 960), the reference centre (0, 0). A zero window size uses 1 to
    // avoid dividing by zero.
    const float sx = windowW > 0 ? static_cast<float>(outputW) / static_cast<float>(windowW) : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(outputH) / static_cast<float>(windowH) : 1.0f;
    // The size now, not the one of the last frame: a click right after a resize lands true.
    return Letterbox::fit(outputW, outputH).toReference({x * sx, y * sy});
}

}  // namespace engine
