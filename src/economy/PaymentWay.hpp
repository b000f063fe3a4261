#pragma once

// One way of paying a price: a group (coins, crystals, a store product...) and everything
// that way costs. A price that can be paid in several ways is a list of these.

#include <vector>

#include "economy/ItemWithQuantity.hpp"

namespace Mub {

struct PaymentWay {
    // Identifies the way of paying; ways of the same group merge when prices are added.
    int groupID = 0;
    std::vector<ItemWithQuantity> exchangeItems;
};

}  // namespace Mub
