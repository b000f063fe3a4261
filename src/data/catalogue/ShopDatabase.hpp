#pragma once

// A shop: a named list of offers in display order. Shop screens find their shop by name,
// some with the chosen zone's ID appended ("ShopCreature" + "Zone2").

#include <string>
#include <vector>

#include "data/catalogue/ShopItemInfo.hpp"

namespace Mub {

class BaseItemGame;

class ShopDatabase {
  public:
    std::string nameShop;
    std::vector<ShopItemInfo> items;

    // Initialises every offer, in order.
    void onInit() const;
    // Tells whether some offer sells exactly that catalogue entry.
    bool ContainItem(const BaseItemGame* item) const;
    // Returns the first offer selling the item `itemID`, or none.
    const ShopItemInfo* getInfoItem(const std::string& itemID) const;
};

}  // namespace Mub
