#pragma once

// The one seedable source of randomness of a run. The algorithm is fixed (xoshiro256**
// seeded through splitmix64) so a seed gives the same numbers on every machine and build.
// A fresh Random starts from seed 0; the window app seeds it from the clock, --seed fixes it.

#include <array>
#include <cstdint>

namespace engine {

class Random {
  public:
    Random() { seed(0); }
    explicit Random(std::uint64_t s) { seed(s); }

    // Restarts the sequence from the given seed.
    void seed(std::uint64_t s);
    // Returns a whole number in [min, maxExclusive); returns min when the range is empty.
    int range(int min, int maxExclusive);
    // Returns a number in [min, max], both ends included; returns min when max <= min.
    float range(float min, float max);
    // Returns a number in [0, 1], both ends included.
    float value();
    // Returns the next raw 64 bits.
    std::uint64_t next();

  private:
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace engine
