#pragma once

// A booster item: claiming it runs a booster kind once ("SuperInCome", "DiscountCreature",
// "ReduceTimeEgg", "NoAds") with the parameters of its black-board. The kinds themselves live
// with the booster modules; the catalogue reaches them through its services.

#include <nlohmann/json.hpp>
#include <string>

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/IExtractItem.hpp"

namespace Mub {

class ItemBoosterObject : public BaseItemGame, public IUsageItem {
  public:
    ItemBoosterObject() { categoryItem = CategoryItem::COMMON; }

    // The booster kind to run; empty for an item that only carries a module (the VIP).
    std::string boosterID;
    // The kind's parameters, e.g. {"time": 3600} or {"time": [600, 1800], "fixed": true}.
    nlohmann::json blackBoard = nlohmann::json::object();

    std::string_view kindName() const override { return "ItemBoosterObject"; }
    // Returns the kind's description of this booster, or the item's own content when no
    // kind answers for boosterID.
    std::string getContent() const override;
    // Claiming a booster always runs it.
    bool useWhenClaim() const override { return true; }
    // Runs the booster kind once; does nothing when no kind answers for boosterID.
    void executeBooster() const;
};

// An upgrade sold by the upgrade shop: a booster item with nothing of its own, whose
// purchase raises its level (its module does the rest).
class ItemUpgradeObject : public ItemBoosterObject {
  public:
    std::string_view kindName() const override { return "ItemUpgradeObject"; }
};

}  // namespace Mub
