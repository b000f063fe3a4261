/*
 * Produces the run's random numbers from one four-word state. Integer and float draws alike go
 * through next(), so each one shifts all later results and the order of calls matters. The float
 * draws take one step, the integer range may take more, and an empty range takes none.
 */
#include "engine/scene/Random.hpp"

#include <limits>

namespace engine {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::seed(std::uint64_t s) {
    // splitmix64 advances s by reference, so the four words differ even for seed 0.
    for (auto& word : state_)
        word = splitmix64(s);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widening before subtracting keeps INT_MIN to INT_MAX from overflowing int.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely; the loop almost never runs twice.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t r = next();
    // With span 10 the limit ends in 610, so the six draws up to 2^64 - 1 are redrawn.
    while (r >= limit)
        r = next();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
    constexpr std::uint64_t kMax = (1ULL << 24) - 1;
    return static_cast<float>(next() >> 40) / static_cast<float>(kMax);
}

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    const float v = min + (max - min) * value();
    // Rounding in the sum could land just above max.
    return v > max ? max : v;
}

}  // namespace engine
