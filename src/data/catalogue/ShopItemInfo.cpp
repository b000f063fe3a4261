/*
 * Ties an offer's price to the player's current progress and answers questions about that price
 * and the offer's visibility. onInit installs the level supplier in paymentWays, so it has to run
 * before prices at the current level are asked for. isPaymentByIAP and firstQuantity both build on
 * getCurrentPrice().
 */
#include "data/catalogue/ShopItemInfo.hpp"

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "economy/BigAmount.hpp"
#include "economy/UnitDefineLevelAmount.hpp"

namespace Mub {

void ShopItemInfo::onInit() const {
    // The suppliers capture a copy of the ID rather than `this`, so they stay valid when the offer
    // is copied or moved.
    const std::string id = itemSell != nullptr ? itemSell->itemID : std::string();
    if (typeIncrease == IncreaseBaseOn::LevelItem) {
        paymentWays.setLevel([id] {
            const auto& level = catalogueServices().levelOfItem;
            // An item at level 3 is priced at level 4; without the service the level counts as 0,
            // which gives 1. The purchase count below is used unshifted, so the first purchase is
            // priced at 0.
            return (level ? level(id) : 0) + 1;
        });
    } else {
        paymentWays.setLevel([id] {
            const auto& bought = catalogueServices().numberBoughtOfItem;
            return bought ? bought(id) : 0;
        });
    }
}

std::vector<PaymentWay> ShopItemInfo::getCurrentPrice() const {
    return paymentWays.getCurrentUnit();
}

std::vector<PaymentWay> ShopItemInfo::getCurrentPrice(int manual) const {
    return paymentWays.getUnit(manual);
}

bool ShopItemInfo::isPaymentByIAP() const {
    const std::vector<PaymentWay> price = getCurrentPrice();
    if (price.empty() || price.front().exchangeItems.empty()) return false;
    return price.front().exchangeItems.front().IAP();
}

BigAmount ShopItemInfo::firstQuantity() const {
    const std::vector<PaymentWay> price = getCurrentPrice();
    if (price.empty() || price.front().exchangeItems.empty()) return BigAmount();
    return amountFromText(price.front().exchangeItems.front().quantity);
}

int ShopItemInfo::sortGroupPrice(const PaymentWay& a, const PaymentWay& b) {
    return a.groupID < b.groupID ? -1 : (a.groupID > b.groupID ? 1 : 0);
}

std::string ShopItemInfo::LabelName() const {
    return itemSell != nullptr ? itemSell->displayNameItem.Value() : "none";
}

bool ShopItemInfo::IsVisibleItem() const {
    // A condition replaces the flag: once goalMub is set, isVisibleItem has no effect, and without
    // the service the offer stays hidden.
    if (conditionShow.goalMub.empty()) return isVisibleItem;
    const auto& reached = catalogueServices().creatureGoalReached;
    return reached ? reached(conditionShow.goalMub) : false;
}

}  // namespace Mub
