/*
 * Starts SDL video and opens a window, undoing both in reverse order on destruction.
 */
#include "engine/render/SdlWindow.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <stdexcept>

namespace engine {

SdlWindow::SdlWindow(const Options& options) {
    if (!options.videoDriver.empty()) {
        // Must come before video starts, since SDL picks its driver then.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    }
    // Counted by SDL, so a second window or the audio system can start and stop on its own.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(fmt::format("no video: {}", SDL_GetError()));
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window_ == nullptr) {
        // Copied first because shutting down video may replace SDL's error text. A throwing
        // constructor runs no destructor, so the video start is undone here.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(fmt::format("no window: {}", why));
    }
}

SdlWindow::~SdlWindow() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

}  // namespace engine
