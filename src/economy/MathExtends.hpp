#pragma once

// Small numeric helpers used across the game.

#include <type_traits>

namespace KepaEngine::Tools {

class MathExtends {
  public:
    // Returns `min` when `value` is below it, otherwise `value` when it is at most `max`,
    // otherwise `max`. Note the order: the upper bound comes first. When the bounds cross
    // (min > max) the lower bound wins: Clamp(2, 1, 3) is 3. Works for integers, floating
    // point and any type with < and <=; the bounds convert to the type of `value`. A NaN
    // value gives `max`, since no comparison holds for it.
    template <class T>
    static constexpr T Clamp(const T& value, const std::type_identity_t<T>& max,
                             const std::type_identity_t<T>& min) {
        if (value < min) return min;
        if (value <= max) return value;
        return max;
    }
};

}  // namespace KepaEngine::Tools
