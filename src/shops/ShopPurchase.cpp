/*
 * Holds the shop's price arithmetic and the currency payment built on it. Discounts and bonuses
 * become whole percents, scaled applies a percent to an amount text, and payCurrencies uses it to
 * work out, check and then take a price. ownedRecord finds the inventory record that reachedLimit
 * compares with the item's limit.
 */
#include "shops/ShopPurchase.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "economy/StringUtils.hpp"
#include "engine/log/Log.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxReward.hpp"
#include "shops/ShopText.hpp"

namespace Mub::shopbuy {

const ShopDatabase* findShop(const std::string& nameShop, const std::string& zone) {
    const GameDatabase& catalogue = GameDatabase::Instance();
    if (const ShopDatabase* zoned = catalogue.getShop(nameShop + zone)) return zoned;
    return catalogue.getShop(nameShop);
}

// The cast drops the fraction instead of rounding: a discount of 0.125 leaves 87.5, which becomes
// 87.
int percentAfterDiscount(float discount) {
    const float left = (1.0f - discount) * 100.0f;
    return static_cast<int>(left);
}

int percentWithBonus(float bonus) {
    const float raised = (bonus + 1.0f) * 100.0f;
    return static_cast<int>(raised);
}

BigAmount scaled(const std::string& quantity, int percent) {
    // Multiplying comes first because the division truncates: 15 at 110 percent is 1650 / 100 =
    // 16, while 15 / 100 would already be 0.
    return KepaEngine::Tools::StringUtils::toBigInt(quantity) * BigAmount(percent) / BigAmount(100);
}

std::string productIdOf(const BaseItemGame* item) {
    if (item == nullptr) return "";
    std::string id = item->itemID;
    // std::tolower is undefined for most negative values, which a plain char may hold, hence the
    // unsigned parameter.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}

// Returns the first match in inventory order; the inventory keeps ownership, so the caller must
// not delete the record.
BaseItemGameInstanced* ownedRecord(const std::string& itemID) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return nullptr;
    for (const std::unique_ptr<BaseItemGameInstanced>& record : game->Database().inventory) {
        if (record && record->itemID == itemID) return record.get();
    }
    return nullptr;
}

bool reachedLimit(const BaseItemGame* item) {
    if (item == nullptr || !item->isLimit()) return false;
    const BaseItemGameInstanced* owned = ownedRecord(item->itemID);
    // Without a record the item counts as below its limit, whatever that limit is.
    if (owned == nullptr) return false;
    return owned->QuantityBig() >= BigAmount(item->limitInInventory.getCurrentUnit());
}

bool payCurrencies(const PaymentWay& way, const std::function<int(int)>& percentOf) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return false;
    GameDatabaseInstanced& database = game->Database();

    // What each currency costs in all, in the order the lines name them.
    std::vector<std::pair<const BaseItemGame*, BigAmount>> costs;
    for (std::size_t i = 0; i < way.exchangeItems.size(); ++i) {
        const ItemWithQuantity& line = way.exchangeItems[i];
        if (!line.Normal() || line.item == nullptr) continue;
        // The index is the line's place in the payment way, with skipped lines counted too, so it
        // still matches way.exchangeItems.
        const int percent = percentOf ? percentOf(static_cast<int>(i)) : 100;
        const BigAmount amount = scaled(line.quantity, percent);
        // Lines of one currency are merged before the check: with 100 held, lines of 60 and 50
        // would each pass alone, but their sum of 110 is refused.
        auto same = std::find_if(costs.begin(), costs.end(),
                                 [&](const auto& cost) { return cost.first == line.item; });
        if (same != costs.end()) {
            same->second = same->second + amount;
        } else {
            costs.emplace_back(line.item, amount);
        }
    }
    // Everything is checked before anything is taken: a purchase never takes part of a price.
    std::vector<BaseItemGameInstanced*> wallets;
    for (const auto& [currency, amount] : costs) {
        BaseItemGameInstanced* wallet = database.getItem(currency->itemID);
        if (wallet == nullptr || wallet->QuantityBig() < amount) {
            if (HUDManager* hud = HUDManager::Instance()) hud->showBoxNotEnough(currency);
            return false;
        }
        // Wallets are added in step with costs, so one index pairs them in the taking loop.
        wallets.push_back(wallet);
    }
    for (std::size_t i = 0; i < costs.size(); ++i)
        wallets[i]->addQuantity(-costs[i].second, true);
    return true;
}

void showBuySuccess(const std::vector<ItemWithQuantity>& claimed) {
    std::vector<ItemRewardInfo> infos;
    for (const ItemWithQuantity& line : claimed)
        infos.push_back({line, ""});
    const std::string title = shoptext::text("shop.buySuccess");
    // A true result ends here; otherwise the claimed lines go to the log.
    if (BoxReward::present(infos, title)) return;
    for (const ItemWithQuantity& line : claimed) {
        engine::log().info("{}: {} x {}", title, line.item != nullptr ? line.item->itemID : "?",
                           line.quantity);
    }
}

}  // namespace Mub::shopbuy
