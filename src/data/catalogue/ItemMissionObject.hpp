#pragma once

// A mission: a timed expedition the player starts and later claims. Each reward line names a
// package whose first content line is the actual reward.

#include <vector>

#include "data/catalogue/BaseItemGame.hpp"
#include "economy/ItemWithQuantity.hpp"

namespace Mub {

class ItemMissionObject : public BaseItemGame {
  public:
    // Duration in seconds.
    float timeMission = 0.0f;
    std::vector<ItemWithQuantity> itemReward;

    std::string_view kindName() const override { return "ItemMissionObject"; }
};

}  // namespace Mub
