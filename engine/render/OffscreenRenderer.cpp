/*
 * Creates the image first and an SDL software renderer on top of it, so what the renderer draws
 * lands in the surface's own memory. The readers then take pixels straight from that surface, with
 * nothing to copy back. Both helpers throw on failure, so a constructed object has an image and a
 * renderer. The image has to outlive the renderer, which fixes the order of teardown.
 */
#include "engine/render/OffscreenRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <cstring>
#include <stdexcept>

#include "engine/log/Log.hpp"

namespace engine {

namespace {

SDL_Surface* makeSurface(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::runtime_error(
            fmt::format("an image of {} x {} pixels cannot be drawn in", width, height));
    }
    // Four bytes per pixel with the top one unused; pixel() relies on this layout.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) {
        throw std::runtime_error(fmt::format("no image to draw in: {}", SDL_GetError()));
    }
    return surface;
}

// Takes over `surface` on failure: it is freed before the throw, because no destructor would run
// to do it.
SDL_Renderer* makeRenderer(SDL_Surface* surface) {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        throw std::runtime_error(fmt::format("no software renderer: {}", SDL_GetError()));
    }
    return renderer;
}

}  // namespace

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : OffscreenRenderer(makeSurface(width, height)) {}

// The base is initialised before `surface_`, so the surface comes in as a parameter.
OffscreenRenderer::OffscreenRenderer(SDL_Surface* surface)
    : SdlRendererBase(makeRenderer(surface)), surface_(surface) {}

OffscreenRenderer::~OffscreenRenderer() {
    // The renderer still refers to the surface, so this comes before the surface is freed.
    shutdown();
    SDL_FreeSurface(surface_);
}

int OffscreenRenderer::width() const {
    return surface_->w;
}

int OffscreenRenderer::height() const {
    return surface_->h;
}

std::uint32_t OffscreenRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // Rows are `pitch` bytes apart, which may be more than width * 4.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    std::uint32_t value = 0;
    std::memcpy(&value, row + x * 4, 4);
    return value & 0xFFFFFFu;
}

std::vector<unsigned char> OffscreenRenderer::readPixels() const {
    std::vector<unsigned char> out(static_cast<std::size_t>(surface_->w) * surface_->h * 4);
    for (int y = 0; y < surface_->h; ++y) {
        for (int x = 0; x < surface_->w; ++x) {
            const std::uint32_t c = pixel(x, y);
            // The output is tightly packed: at width 540, pixel (2, 1) starts at byte (540 + 2) *
            // 4 = 2168.
            unsigned char* p = out.data() + (static_cast<std::size_t>(y) * surface_->w + x) * 4;
            p[0] = static_cast<unsigned char>(c >> 16);
            p[1] = static_cast<unsigned char>(c >> 8);
            p[2] = static_cast<unsigned char>(c);
            p[3] = 255;
        }
    }
    return out;
}

bool OffscreenRenderer::savePng(const std::filesystem::path& path) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        log().error("screenshot \"{}\" not written: {}", path.string(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
