#pragma once

// One offer of a shop: the catalogue item sold, its price per level as a list of payment ways,
// and which level drives the price (the item's own level, or how often it was bought).
//
// A price is never stored: it is computed from the level supplier each time it is asked for,
// so it rises as soon as the item's level or purchase count does. The supplier and the two
// replaceable functions (discount, bonus) are run-time state set on the read-only catalogue.

#include <functional>
#include <string>
#include <vector>

#include "economy/UnitDefineLevel.hpp"

namespace Mub {

class BaseItemGame;
class BigAmount;

// Which level drives an offer's price.
enum class IncreaseBaseOn { LevelItem = 0, CountBoughtItem = 1 };

// The kind of an offer's show condition; its name is also the reason key given to the HUD.
enum class ConditionType { MUB_UNLOCK = 0 };

// When an offer is shown: once the chosen zone has unlocked creature `goalMub`.
struct ShowCondition {
    ConditionType typeCondition = ConditionType::MUB_UNLOCK;
    // "Mub" followed by a number; empty for an offer without a condition.
    std::string goalMub;
    // Apply the condition in every zone, not only in "Zone1".
    bool forAllZone = false;
};

class ShopItemInfo {
  public:
    // Whether the offer is shown when it has no show condition.
    bool isVisibleItem = true;
    ShowCondition conditionShow;
    // Highest level an upgrade offer can reach; -1 for no limit.
    int limitUpgrade = -1;
    const BaseItemGame* itemSell = nullptr;
    IncreaseBaseOn typeIncrease = IncreaseBaseOn::LevelItem;
    UnitDefineLevelPaymentWay paymentWays;
    // Discount fraction of one price line (offer, payment way, item index); 0 by default.
    mutable std::function<float(const ShopItemInfo&, int, int)> discountEvent;
    // Bonus fraction on the quantity received; 0 by default.
    mutable std::function<float(const ShopItemInfo&)> bonusForItem;

    // Points the price's level at the sold item: its level + 1 (the next level is what is
    // bought) or its purchase count, asked from the game on every price.
    void onInit() const;
    // Returns the payment ways at the current level.
    std::vector<PaymentWay> getCurrentPrice() const;
    // Returns the payment ways at level `manual`.
    std::vector<PaymentWay> getCurrentPrice(int manual) const;
    // Tells whether the first line of the first way is an in-app purchase; false when empty.
    bool isPaymentByIAP() const;
    // Returns the quantity of the first line of the first way, or 0 when there is none.
    BigAmount firstQuantity() const;
    // Orders two payment ways by groupID: negative, 0 or positive.
    static int sortGroupPrice(const PaymentWay& a, const PaymentWay& b);
    // Returns the localised name of the item sold, or "none" without one.
    std::string LabelName() const;
    // Returns whether the offer is shown: its own flag, or its condition when it has one.
    bool IsVisibleItem() const;
    // Stores the offer's own visibility flag.
    void setIsVisibleItem(bool visible) { isVisibleItem = visible; }
};

}  // namespace Mub
