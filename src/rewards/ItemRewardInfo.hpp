#pragma once

// One line of a reward screen: what was received and how much, and optionally a picture to
// show instead of the item's own (a bonus that has no icon of its own, a boosted amount).

#include <string>

#include "economy/ItemWithQuantity.hpp"

namespace Mub {

struct ItemRewardInfo {
    // The item, how it was obtained and the amount received (text, short form allowed).
    ItemWithQuantity itemReward;
    // Address of a picture shown instead of the item's "Default" one; empty for none.
    std::string iconOverride;
};

}  // namespace Mub
