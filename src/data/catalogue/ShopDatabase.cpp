/*
 * Passes initialisation on to a shop's offers and searches them in list order, by entry address or
 * by item ID.
 */
#include "data/catalogue/ShopDatabase.hpp"

#include "data/catalogue/BaseItemGame.hpp"

namespace Mub {

void ShopDatabase::onInit() const {
    for (const ShopItemInfo& offer : items)
        offer.onInit();
}

bool ShopDatabase::ContainItem(const BaseItemGame* item) const {
    // Without this test a null argument would match an offer whose itemSell is null.
    if (item == nullptr) return false;
    for (const ShopItemInfo& offer : items) {
        if (offer.itemSell == item) return true;
    }
    return false;
}

const ShopItemInfo* ShopDatabase::getInfoItem(const std::string& itemID) const {
    for (const ShopItemInfo& offer : items) {
        // Points into `items`, so adding or removing offers can invalidate it.
        if (offer.itemSell != nullptr && offer.itemSell->itemID == itemID) return &offer;
    }
    return nullptr;
}

}  // namespace Mub
