#pragma once

#include <string>

struct SDL_Window;

namespace engine {

// The game window: starts SDL's video for as long as it lives and opens one resizable window
// for SdlRenderer to draw in. Owns the window; make the renderer after it and drop the
// renderer first.
//
// `videoDriver` picks SDL's video back end by name ("offscreen" draws without any display,
// for tests and machines without one); empty leaves the choice to SDL and $SDL_VIDEODRIVER.
class SdlWindow {
  public:
    struct Options {
        std::string title = "Mub";
        int width = 540;  // window points; 9:16 like the reference screen
        int height = 960;
        bool resizable = true;
        bool hidden = false;
        std::string videoDriver;
    };

    // Opens the window; throws std::runtime_error saying why when SDL's video or the window
    // cannot be made.
    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Returns the SDL window.
    SDL_Window* handle() const { return window_; }
    // Resizes the window to `width` x `height` window points.
    void resize(int width, int height);

  private:
    SDL_Window* window_ = nullptr;
};

}  // namespace engine
