#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Random.hpp"

// List helpers shared by the wheel, the prize lists and the catalogue code.
//
// Shuffle draws from the engine's one seedable random source, so a run with --seed (or a test
// that seeds it) shuffles the same way every time. The two findIndex overloads answer a miss
// differently on purpose: the string one answers 0 (callers use it to pick a default entry),
// the generic one -1.

namespace KepaEngine::Tools::ArrayExtension {

// Shuffles `list` in place (Fisher-Yates from the back) with numbers from `random`. A list of
// fewer than two entries is left alone and draws nothing.
template <class List>
void Shuffle(List& list, engine::Random& random) {
    auto n = static_cast<std::ptrdiff_t>(std::size(list));
    while (n > 1) {
        auto k = random.range(0, static_cast<int>(n));
        --n;
        using std::swap;
        swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}

// Returns the current engine's random source, or a fixed-seed one when there is no engine.
engine::Random& currentRandom();

// Shuffles `list` with the current engine's random source (see Shuffle above).
template <class List>
void Shuffle(List& list) {
    Shuffle(list, currentRandom());
}

// Appends to `list`, in order, every element of `array`, skipping those `list` already holds
// when `checkExist` is set; calls `callback` (when given) with each element appended.
template <class T>
void addFromList(std::vector<T>& list, const std::vector<T>& array,
                 const std::function<void(const T&)>& callback = {}, bool checkExist = false) {
    for (const auto& element : array) {
        if (checkExist) {
            bool held = false;
            for (const auto& existing : list) {
                if (existing == element) {
                    held = true;
                    break;
                }
            }
            if (held) continue;
        }
        list.push_back(element);
        if (callback) callback(list.back());
    }
}

// Returns the index of the first string equal to `s`, or 0 when none is.
int findIndex(const std::vector<std::string>& strings, const std::string& s);

// Returns the index of the first element that is `e`, or -1. For pointers and Refs "is" means
// the same object; for values it is equality.
template <class T>
int findIndex(const std::vector<T>& array, const std::type_identity_t<T>& e) {
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (array[i] == e) return static_cast<int>(i);
    }
    return -1;
}

// Tells whether some element of `array` is `e` (same rule as the generic findIndex).
template <class T>
bool checkExist(const std::vector<T>& array, const std::type_identity_t<T>& e) {
    for (const auto& element : array) {
        if (element == e) return true;
    }
    return false;
}

// Returns the first element nearest to `target`, or the largest I when `integers` is empty.
// Distances are taken as unsigned differences, so INT_MIN against INT_MAX does not overflow.
template <std::integral I>
I ClosestTo(const std::vector<I>& integers, I target) {
    using U = std::make_unsigned_t<I>;
    auto distance = [](I a, I b) -> U {
        return a > b ? static_cast<U>(static_cast<U>(a) - static_cast<U>(b))
                     : static_cast<U>(static_cast<U>(b) - static_cast<U>(a));
    };
    if (integers.empty()) return std::numeric_limits<I>::max();
    I best = integers.front();
    U bestDistance = distance(best, target);
    for (const I value : integers) {
        U d = distance(value, target);
        if (d < bestDistance) {
            best = value;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace KepaEngine::Tools::ArrayExtension
