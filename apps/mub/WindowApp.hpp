#pragma once

// The game in a desktop window: a portrait window (540 x 960 unless told otherwise, resizable)
// showing the 1080 x 1920 reference screen letterboxed, the mouse as the one finger, the
// loudspeaker (or SDL's dummy output), the real clock, and the same start-up as the driver.
//
// Owns the window, its renderer, the engine and the sound device. Escape closes the topmost
// open dialog; focus changes reach the game as application focus and minimising as a pause;
// closing the window quits (the game saves). Main thread only.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace mubapp {

struct AppOptions {
    std::filesystem::path saveDirectory;
    std::optional<std::uint64_t> seed;  // none: seeded from the clock
    std::string netTimeUrl;
    int width = 540;
    int height = 960;
    // Quit by itself after this many drawn frames (0: only when the window closes); for
    // start-up measurements and smoke tests.
    std::int64_t quitAfterFrames = 0;
    // Write the last drawn frame here on the way out (empty: nothing).
    std::filesystem::path screenshot;
};

class WindowApp {
  public:
    explicit WindowApp(AppOptions options) : options_(std::move(options)) {}

    // Runs the game until the window closes; returns the exit status: 0, or 1 when there is
    // no display or the catalogue is broken (said on `errors`).
    int run(std::ostream& errors);

    // Tells whether a display server is named in the environment (X11 or Wayland).
    static bool displayAvailable();

  private:
    AppOptions options_;
};

}  // namespace mubapp
