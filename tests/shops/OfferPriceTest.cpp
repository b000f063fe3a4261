// Shop offers priced by the player's progress: the next level of the item sold or how often it
// was bought, read anew from the running game on every price, and the payment ways merged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "economy/PaymentWay.hpp"
#include "support/RunningGame.hpp"

namespace {

using Mub::IncreaseBaseOn;
using Mub::PaymentWay;
using Mub::ShopItemInfo;

// Writes a price as "group:item=quantity,... | group:..." for short comparisons.
std::string priceText(const std::vector<PaymentWay>& ways) {
    std::string text;
    for (const PaymentWay& way : ways) {
        if (!text.empty()) text += " | ";
        text += std::to_string(way.groupID) + ":";
        for (std::size_t i = 0; i < way.exchangeItems.size(); ++i) {
            const auto& line = way.exchangeItems[i];
            if (i > 0) text += ",";
            text += (line.item ? line.item->itemID : std::string("?")) + "=" + line.quantity;
        }
    }
    return text;
}

class OfferPriceTest : public mubtest::RunningGame {
  protected:
    const Mub::ShopItemInfo& offer(const std::string& shop, const std::string& itemID) {
        const Mub::ShopDatabase* found = catalogue().getShop(shop);
        EXPECT_NE(found, nullptr) << shop;
        const Mub::ShopItemInfo* info = found ? found->getInfoItem(itemID) : nullptr;
        EXPECT_NE(info, nullptr) << itemID;
        return *info;
    }
    PaymentWay way(int group, const std::string& itemID, const std::string& quantity) {
        PaymentWay result;
        result.groupID = group;
        Mub::ItemWithQuantity line;
        line.item = catalogue().getItemInventory(itemID);
        line.quantity = quantity;
        result.exchangeItems.push_back(line);
        return result;
    }
    // An offer of `itemID` whose price starts at 100 coins and rises by 50 coins and 2
    // crystals a step.
    ShopItemInfo steppedOffer(const std::string& itemID, IncreaseBaseOn rule) {
        ShopItemInfo made;
        made.itemSell = catalogue().getItemInventory(itemID);
        made.typeIncrease = rule;
        made.paymentWays.startUnit = {way(0, "Coin", "100")};
        made.paymentWays.stepUnit = {way(0, "Coin", "50"), way(1, "Crystal", "2")};
        made.onInit();
        return made;
    }
};

TEST_F(OfferPriceTest, AnUpgradeCostsItsNextLevelInTheChosenZone) {
    const ShopItemInfo& upgrade = offer("ShopUpgrade", "UpgradeEgg");
    struct Step {
        int level;  // the player's level of the upgrade in Zone1
        const char* price;
    };
    const Step steps[] = {
        {0, "1:Crystal=50"}, {1, "1:Crystal=150"}, {2, "1:Crystal=400"}, {3, "1:Crystal=400"}};
    for (const Step& step : steps) {
        record("UpgradeEgg").CurrentLevel(step.level);
        EXPECT_EQ(game().getLevelItem("UpgradeEgg"), step.level);
        EXPECT_EQ(priceText(upgrade.getCurrentPrice()), step.price) << step.level;
    }
    // The level is kept per zone: a zone not upgraded yet pays the first price.
    game().ZoneChoosed("Zone2");
    EXPECT_EQ(priceText(upgrade.getCurrentPrice()), "1:Crystal=50");
    EXPECT_EQ(priceText(upgrade.getCurrentPrice(2)), "1:Crystal=150");  // a level asked for
}

TEST_F(OfferPriceTest, APurchaseCountPriceRisesWithEveryPurchaseAndMergesItsWays) {
    const ShopItemInfo pack = steppedOffer("GoldPackSmall", IncreaseBaseOn::CountBoughtItem);
    struct Step {
        int bought;
        const char* price;
    };
    const Step steps[] = {{0, "0:Coin=100 | 1:Crystal=0"},
                          {1, "0:Coin=150 | 1:Crystal=2"},
                          {4, "0:Coin=300 | 1:Crystal=8"}};
    for (const Step& step : steps) {
        record("GoldPackSmall").boughtNumber = step.bought;
        EXPECT_EQ(game().getNumberBoughtItem("GoldPackSmall"), step.bought);
        EXPECT_EQ(priceText(pack.getCurrentPrice()), step.price) << step.bought;
    }
    EXPECT_EQ(pack.firstQuantity().toString(), "300");
}

TEST_F(OfferPriceTest, ACreaturesPriceFollowsItsPurchasesInTheChosenZone) {
    const ShopItemInfo creature = steppedOffer("Mub2", IncreaseBaseOn::CountBoughtItem);
    database().getCreatureInfo("Mub2")->BoughtNumberVariant()["Zone1"] = {2, 1};
    EXPECT_EQ(game().getNumberBoughtItem("Mub2"), 3);
    EXPECT_EQ(priceText(creature.getCurrentPrice()), "0:Coin=250 | 1:Crystal=6");

    game().ZoneChoosed("Zone3");
    EXPECT_EQ(game().getNumberBoughtItem("Mub2"), 0);
    EXPECT_EQ(priceText(creature.getCurrentPrice()), "0:Coin=100 | 1:Crystal=0");
}

TEST_F(OfferPriceTest, LevelsAndCountsOfWhatHasNoRecordAreZero) {
    database().getCreatureInfo("Mub4")->Level(2);
    struct Case {
        const char* item;
        int level, bought;
    };
    const Case cases[] = {{"Mub4", 2, 0},      // a creature's progress record
                          {"Crystal", 0, 0},   // a common item never bought
                          {"EggZone1", 0, 0},  // a package creature has neither
                          {"Zone1", 0, 0},     // not an inventory item
                          {"NoSuchItem", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(game().getLevelItem(c.item), c.level) << c.item;
        EXPECT_EQ(game().getNumberBoughtItem(c.item), c.bought) << c.item;
    }
    // A creature whose progress record went missing answers 0 instead of failing.
    auto& infos = database().creatureInfos;
    std::erase_if(infos, [](const auto& info) { return info && info->id == "Mub4"; });
    EXPECT_EQ(game().getLevelItem("Mub4"), 0);
    EXPECT_EQ(game().getNumberBoughtItem("Mub4"), 0);
}

TEST_F(OfferPriceTest, AConditionedOfferShowsOnceTheZoneReachedItsCreature) {
    const ShopItemInfo& eggBoost = offer("ShopBooster", "BoostEggTime1h");  // goal Mub3
    Mub::ZoneInfoSaved* zone = database().getZoneInfo("Zone1");
    struct Step {
        const char* curentUnlock;
        bool shown;
    };
    const Step steps[] = {{"", false}, {"Mub2", false}, {"Mub3", true}, {"Mub12", true}};
    for (const Step& step : steps) {
        zone->CurentUnlock(step.curentUnlock);
        EXPECT_EQ(eggBoost.IsVisibleItem(), step.shown) << step.curentUnlock;
    }
    // Offers without a condition keep their own flag.
    EXPECT_TRUE(offer("ShopBooster", "BoostIncome1h").IsVisibleItem());
}

}  // namespace
