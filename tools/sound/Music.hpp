#pragma once

// The game's background music: one cheerful loop, rendered so its end runs straight into its
// start.

#include "Synth.hpp"

namespace soundgen {

constexpr int kMusicRate = 22050;

// Renders the main theme: 16 bars at 120 beats a minute (32 seconds) of melody, bouncing
// bass, off-beat chords and a light drum kit, as a seamless loop.
Buffer mainTheme();

}  // namespace soundgen
