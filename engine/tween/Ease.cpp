/*
 * Turns linear progress into eased progress with one closed formula per curve, and names the
 * curves. ease() settles NaN and everything outside the open range from 0 to 1 first, so the
 * formulas only see values strictly between. No state is kept, so the same input gives the same
 * result in whatever order tweens ask.
 */
#include "engine/tween/Ease.hpp"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the back curves: about 10% past the end, the usual amount for a "pop".
constexpr float kBack = 1.70158f;

// Four arcs of the same parabola, each shifted so that it meets its neighbour at 1. The first
// climbs from 0 to 1 at t = 1/2.75; the later ones dip to 0.75, 0.9375 and 0.984375 before
// returning to 1. For example, t = 0.5 falls in the second arc: 0.5 - 0.5455 is about -0.0455,
// which gives 0.0156 + 0.75 = 0.7656.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float ease(Ease e, float t) {
    // Written so NaN falls into the first branch: a broken duration must not poison a position.
    if (!(t > 0.0f)) return 0.0f;
    // Needed for an exact landing: near t = 1 the OutExpo formula gives only 1 - 2^-10, about
    // 0.999. Likewise InExpo would start at about 0.001 without the check above.
    if (t >= 1.0f) return 1.0f;
    // There is no default case, so compilers that warn about unhandled enumerators can point out a
    // curve added without a formula.
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The InOut curves join two halves at t = 0.5, where both must give 0.5. The leading
            // factor sees to that: 2 for squares, 4 for cubes, 8 for fourth powers. Here t = 0.25
            // gives 0.125 and t = 0.75 mirrors it with 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InElastic: {
            constexpr float c = 2.0f * kPi / 3.0f;
            // The power grows the swing towards the end, and the offset 10.75 puts the sine at -1
            // when t = 1, so the curve arrives at 1.
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
        }
        case Ease::OutElastic: {
            // Period 0.3 of the whole run: three quick wobbles that settle on the end value.
            constexpr float c = 2.0f * kPi / 3.0f;
            // The offset 0.75 makes the sine -1 at t = 0, cancelling the added 1. At t = 0.15 the
            // sine is 1 and the result is about 1.35.
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
        }
        case Ease::InBack:
            // The squared term outweighs the cubed one early on, so the curve first backs away: t
            // = 0.5 gives about -0.09.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // With u running from -1 to 0 this is InBack turned round, 1 - InBack(1 - t), so t =
            // 0.5 gives about 1.09.
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            // Each half is scaled to half height, which would shrink its overshoot; the larger
            // constant makes up for it. At t = 0.25 the result is about -0.1.
            constexpr float c = kBack * 1.525f;
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) +
                          2.0f) /
                             2.0f;
        }
        case Ease::OutBounce:
            return outBounce(t);
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view easeName(Ease e) {
    switch (e) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::OutBounce:
            return "OutBounce";
    }
    return "?";
}

}  // namespace engine
