#pragma once

// The engine's clock for the current frame. Game time is scaled by timeScale (0 pauses the
// game); the unscaled pair is real time as the engine was fed it through tick(), frame by
// frame. realClock counts every real second, also those of a frame that its app shortened
// (a process stopped for a while, a debugger): what timers count on. All times in seconds
// since the engine was created; frameCount is 0 before the first tick.

#include <cstdint>

namespace engine {

struct Time {
    double time = 0.0;               // game seconds, scaled
    double deltaTime = 0.0;          // game seconds of this frame, scaled
    double unscaledTime = 0.0;       // real seconds
    double unscaledDeltaTime = 0.0;  // real seconds of this frame
    double realClock = 0.0;          // every real second, however long the frames
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
};

}  // namespace engine
