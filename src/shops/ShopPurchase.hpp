#pragma once

// The arithmetic and the steps every shop row and layer shares: finding the shop a layer
// lists, the discount and bonus percentages (single precision, truncated to whole percent, as
// the economy was balanced), the price a currency line shows and takes, paying a payment way
// from the inventory without ever taking part of it, the store product of an item, and the
// "BUY SUCCESS" dialog of a store purchase.

#include <functional>
#include <string>
#include <vector>

#include "economy/BigAmount.hpp"
#include "economy/ItemWithQuantity.hpp"
#include "economy/PaymentWay.hpp"

namespace Mub {

class BaseItemGame;
class BaseItemGameInstanced;
class ShopDatabase;
class ShopItemInfo;

namespace shopbuy {

// The loose settings the shops read.
inline constexpr const char* kBlockAdsKey = "BlockADS";
inline constexpr const char* kBonusCrystalKey = "BonusCrystal";
// The item whose single shop button switches off once advertisements are blocked.
inline constexpr const char* kBlockAdsItem = "BlockADS";
// The sound of a purchase paid in currency.
inline constexpr const char* kBuySound = "ShopBuy";

// Returns the catalogue shop `nameShop` + `zone` ("ShopGold" + "Zone2"), else `nameShop`
// itself, else none.
const ShopDatabase* findShop(const std::string& nameShop, const std::string& zone);

// Returns the whole percent left after `discount` (a fraction): (1 - discount) x 100 in
// single precision, truncated; 0.2 gives 80, 0.3 gives 70.
int percentAfterDiscount(float discount);
// Returns the whole percent received with `bonus` (a fraction): (bonus + 1) x 100 in single
// precision, truncated; 0.1 gives 110.
int percentWithBonus(float bonus);
// Returns `quantity` (an amount text, short form allowed; anything else counts as 0) times
// `percent` / 100, the division truncating.
BigAmount scaled(const std::string& quantity, int percent);

// Returns the store product that sells `item`: its ID in small letters ("" for none).
std::string productIdOf(const BaseItemGame* item);

// Returns the player's record of `itemID` without making one; none when the player never had
// it or there is no game.
BaseItemGameInstanced* ownedRecord(const std::string& itemID);
// Tells whether the player holds as much of `item` as its inventory limit allows at its
// current level: such a row can no longer be bought. Items without a limit never are.
bool reachedLimit(const BaseItemGame* item);

// Pays every currency line of `way`, line i costing its quantity x `percentOf(i)` / 100
// (100 when `percentOf` is empty). Checks first that the player holds every amount (lines of
// the same currency added up); at the first currency short it calls the HUD's not-enough
// reaction for it and returns false, having taken nothing. Lines that are not currencies are
// skipped. Returns true once everything is taken (with change notification).
bool payCurrencies(const PaymentWay& way, const std::function<int(int)>& percentOf);

// Shows what a store purchase or a watched advertisement gave in the reward dialog, titled
// "BUY SUCCESS"; only logs it on a screen without the dialog.
void showBuySuccess(const std::vector<ItemWithQuantity>& claimed);

}  // namespace shopbuy

}  // namespace Mub
