#pragma once

// One symbol of the wheel of fortune: the kind of prize it gives, the chances that one, two
// or three reels show it once it is drawn, its picture and its weight in the draw. What a
// symbol pays is the wheel's business; the catalogue holds the symbols.

#include <array>

#include "engine/assets/AssetReference.hpp"

namespace Mub {

enum class TypeItem {
    CREATUREDOWN5 = 0,
    CREATUREDOWN2 = 1,
    GOLD = 2,
    BIG_GOLD = 3,
    DIAMOND = 4,
    SPIN = 5,
};

struct WheelConfig {
    TypeItem itemType = TypeItem::GOLD;
    std::array<float, 3> percentRoll{0.4f, 0.4f, 0.2f};
    engine::AssetReference icon;
    // Weight of this symbol when the spin's symbol is drawn.
    float change = 1.0f;
};

}  // namespace Mub
