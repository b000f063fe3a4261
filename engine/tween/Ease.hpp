#pragma once

// Easing curves: pure functions from linear progress to eased progress.
//
// - `ease(e, t)` takes t in [0, 1] (values outside are clamped, NaN reads as 0) and returns
//   the eased progress. Every curve passes through 0 at t = 0 and 1 at t = 1 exactly, so a
//   finished tween always lands on its end value.
// - Elastic and back curves overshoot: their result leaves [0, 1] in between. Callers that
//   feed the result into something that must stay in range (an alpha, a fill) clamp it there.
// - Names read "In" (slow start), "Out" (slow finish), "InOut" (both).

#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InElastic,
    OutElastic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};

// Returns the eased progress of curve `e` at linear progress `t` (clamped to [0, 1]).
float ease(Ease e, float t);

// Returns the curve's name as written above ("OutQuad"); "?" for a value outside the enum.
std::string_view easeName(Ease e);

}  // namespace engine
