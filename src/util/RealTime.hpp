#pragma once

namespace KepaEngine::Tools {

// Real time as the engine was fed it, untouched by slowing or pausing game time: what
// countdowns shown to the player and fades during a pause run on.
struct RealTime {
    // Returns the current engine's unscaled seconds since it started (0 with no engine).
    static double time();
    // Returns the current engine's unscaled seconds of this frame (0 with no engine).
    static double deltaTime();
};

}  // namespace KepaEngine::Tools
