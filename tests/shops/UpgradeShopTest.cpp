// The upgrade dialog on a running game with its HUD: what the shipped upgrade shop sells, what
// a row shows at each level against its limit, and what buying a level takes and changes.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>

#include "data/catalogue/ItemBoosterObject.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "progression/hud/HudFixture.hpp"
#include "shops/BoxUpgrade.hpp"
#include "shops/ItemUpgradeUI.hpp"
#include "support/CaseName.hpp"
#include "ui/UIElement.hpp"

namespace {

using Mub::ItemUpgradeUI;
using Mub::ShopItemInfo;

// Drives the upgrade dialog beside a live HUD, from the shop's entries to the levels bought. The
// constructor loads the English strings from the source tree, because row texts are compared word
// for word, and builds the dialog. A test sets amounts and levels through record, calls open so
// that the rows get listed, finds one with row, and acts through its button or the dialog itself.
// Crystals, levels and labels are then read back. A derived fixture runs the same setup over a
// table of limits.
class UpgradeShopTest : public mubtest::HudFixture {
  protected:
    UpgradeShopTest() {
        auto& strings = engine().extension<engine::Localization>();
        strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
        strings.setLanguage("en");
        box_ = Mub::buildBoxUpgrade(ui());
        frame();
    }

    Mub::BoxUpgrade& box() { return *box_; }
    // The reference is const and leads to the shop's own entry, so a test that wants another limit
    // changes a copy.
    const ShopItemInfo& offer(const std::string& itemID) {
        const Mub::ShopDatabase* shop = catalogue().getShop(Mub::BoxUpgrade::kShopName);
        EXPECT_NE(shop, nullptr);
        const ShopItemInfo* found = shop != nullptr ? shop->getInfoItem(itemID) : nullptr;
        EXPECT_NE(found, nullptr) << itemID;
        return *found;
    }
    // Opens the dialog and lets it list its rows.
    void open() {
        box().show();
        frame();
    }
    // Returns the listed row of `itemID`, or none.
    ItemUpgradeUI* row(const std::string& itemID) {
        // Look a row up again after a purchase or a reload rather than keeping the old pointer, as
        // the list may have been rebuilt. Entries with no item to sell are passed over.
        for (ItemUpgradeUI* entry : box().getActiveItems()) {
            if (entry->_info.itemSell != nullptr && entry->_info.itemSell->itemID == itemID) {
                return entry;
            }
        }
        return nullptr;
    }
    static std::string text(const engine::Ref<engine::Label>& label) {
        return label ? label->text() : std::string("<none>");
    }
    static std::string price(const ItemUpgradeUI& entry) {
        // Only the first way to pay is read.
        return entry.exchanges.empty() ? std::string("<none>") : text(entry.exchanges[0].price);
    }
    static bool buyShown(const ItemUpgradeUI& entry) {
        // A row without a button counts the same as one whose button is hidden.
        return entry.btnBuy && entry.btnBuy->gameObject().activeSelf();
    }
    int crystals() { return static_cast<int>(record("Crystal").QuantityLong()); }

  private:
    Mub::BoxUpgrade* box_ = nullptr;
};

TEST_F(UpgradeShopTest, TheShopSellsEveryUpgradeOfTheCatalogueAtPricesRisingWithTheLevel) {
    int upgrades = 0;
    for (const Mub::BaseItemGame* item : catalogue().ItemInventoryCollection) {
        // The inventory holds other kinds of item as well; the cast picks out the upgrades.
        if (dynamic_cast<const Mub::ItemUpgradeObject*>(item) == nullptr) continue;
        const std::string id = item->itemID;
        ++upgrades;
        const ShopItemInfo& sold = offer(id);
        EXPECT_EQ(sold.typeIncrease, Mub::IncreaseBaseOn::LevelItem) << id;
        ASSERT_GT(sold.limitUpgrade, 0) << id;
        // Every level up to the limit has a crystal price dearer than the one before.
        long long before = 0;
        for (int level = 1; level <= sold.limitUpgrade; ++level) {
            const auto ways = sold.getCurrentPrice(level);
            ASSERT_FALSE(ways.empty()) << id << " level " << level;
            const Mub::ItemWithQuantity& line = ways.front().exchangeItems.front();
            ASSERT_NE(line.item, nullptr);
            EXPECT_EQ(line.item->itemID, "Crystal") << id;
            const long long cost = std::stoll(line.quantity);
            EXPECT_GT(cost, before) << id << " level " << level;
            before = cost;
        }
        // Held from the start, so its module applies the bought level at every start.
        EXPECT_GT(record(id).QuantityBig(), 0) << id;
    }
    // A new upgrade in the catalogue changes this count, the row count below and the one in the
    // HUD button test.
    EXPECT_EQ(upgrades, 4);
    open();
    EXPECT_EQ(box().getActiveItems().size(), 4u);
}

// One row state: a limit, where -1 means none, the level held, and whether a further level can be
// bought, with the text expected for it.
struct LimitCase {
    const char* name;
    int limit;
    int level;
    bool buyable;
    const char* content;
};

class UpgradeRowLimitTest : public UpgradeShopTest,
                            public ::testing::WithParamInterface<LimitCase> {};

TEST_P(UpgradeRowLimitTest, TheBuyButtonShowsOnlyBelowTheLimit) {
    const LimitCase& c = GetParam();
    // A copy, so the limit can be changed for this case without touching the catalogue.
    ShopItemInfo limited = offer("UpgradeMixing");
    limited.limitUpgrade = c.limit;
    record("UpgradeMixing").CurrentLevel(c.level);
    open();
    ItemUpgradeUI* entry = row("UpgradeMixing");
    ASSERT_NE(entry, nullptr);
    // The listing used the shop's own limit, so the row is filled again from the changed copy.
    entry->setInfo(limited);
    EXPECT_EQ(buyShown(*entry), c.buyable);
    ASSERT_TRUE(entry->maxBadge);
    // Badge and button exclude each other: a row shows one or the other.
    EXPECT_EQ(entry->maxBadge->activeSelf(), !c.buyable);
    // Below the limit the text gives the present and the next value: level 3 has 30 - 3 * 5 = 15,
    // hence "15 => 10". At the limit only the present value is left. Level 4 of 5 stays buyable
    // although the value no longer falls.
    EXPECT_EQ(text(entry->content), c.content);
    EXPECT_EQ(ItemUpgradeUI::canUpgrade(limited, c.level), c.buyable);
}

// Merges per crystal: 30 at level 0, 5 fewer a level down to 10 from level 4 on.
INSTANTIATE_TEST_SUITE_P(Limits, UpgradeRowLimitTest,
                         ::testing::Values(LimitCase{"FiveAtFive", 5, 5, false, "10"},
                                           LimitCase{"FiveAtFour", 5, 4, true, "10 => 10"},
                                           LimitCase{"FourAtFour", 4, 4, false, "10"},
                                           LimitCase{"FourAtThree", 4, 3, true, "15 => 10"},
                                           LimitCase{"NoLimitAtZero", -1, 0, true, "30 => 25"},
                                           LimitCase{"NoLimitAtForty", -1, 40, true, "10 => 10"}),
                         mubtest::CaseName());

TEST_F(UpgradeShopTest, BuyingALevelPaysItsPriceAndTheRowShowsTheNextPriceAndText) {
    // A save from before every upgrade was held: the purchase gives the upgrade too.
    record("UpgradeEggTime").setQuantity("0", true);
    // Enough for the first price of 20 with 80 left over, which the check after the click expects.
    record("Crystal").setQuantity("100", true);
    open();
    ItemUpgradeUI* entry = row("UpgradeEggTime");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(price(*entry), "20");
    EXPECT_EQ(text(entry->content), "8 => 7");
    EXPECT_EQ(text(entry->levelLabel), "Level 0/5");

    ASSERT_TRUE(entry->btnBuy);
    entry->btnBuy->onClick();
    EXPECT_EQ(crystals(), 80);
    EXPECT_EQ(record("UpgradeEggTime").CurrentLevel(), 1);
    EXPECT_GT(record("UpgradeEggTime").QuantityBig(), 0);
    // Fetched anew, because buying may have replaced the listed rows.
    entry = row("UpgradeEggTime");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(price(*entry), "40");
    EXPECT_EQ(text(entry->content), "7 => 6");
    EXPECT_EQ(text(entry->levelLabel), "Level 1/5");
    // The zone's eggs come a second sooner.
    EXPECT_EQ(catalogue().getItemInventory("EggZone1")->timeToRestore.getCurrentUnit(), 7.0f);

    // Another zone has its own level and pays the first price again.
    game().ZoneChoosed("Zone2");
    // The rows still show the former zone's level until the dialog is reloaded.
    box().reload();
    entry = row("UpgradeEggTime");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(price(*entry), "20");
    EXPECT_EQ(text(entry->levelLabel), "Level 0/5");
}

TEST_F(UpgradeShopTest, TooFewCrystalsTakeNothingAndSayCrystalsAreMissing) {
    // One crystal short of the first price, 20, so the refusal is tested right at its edge.
    record("Crystal").setQuantity("19", true);
    open();
    ItemUpgradeUI* entry = row("UpgradeEggTime");
    ASSERT_NE(entry, nullptr);
    entry->btnBuy->onClick();
    EXPECT_EQ(crystals(), 19);
    EXPECT_EQ(record("UpgradeEggTime").CurrentLevel(), 0);
    ASSERT_TRUE(hud().boxNotEnoughCrystal);
    EXPECT_TRUE(hud().boxNotEnoughCrystal->gameObject().activeSelf());
}

TEST_F(UpgradeShopTest, AnUpgradeAtItsLimitCannotBeBoughtEvenFromAStaleRow) {
    record("Crystal").setQuantity("1000", true);
    // The level is set straight to the limit, whatever the shop gives as that limit.
    record("UpgradeBank").CurrentLevel(offer("UpgradeBank").limitUpgrade);
    // Calls the dialog's purchase directly, since a row at its limit hides its button. With 1000
    // crystals in hand, it is the limit and not the price that has to stop it.
    box().buyWayOne(std::any(offer("UpgradeBank")));
    EXPECT_EQ(crystals(), 1000);
    EXPECT_EQ(record("UpgradeBank").CurrentLevel(), offer("UpgradeBank").limitUpgrade);
}

TEST_F(UpgradeShopTest, TheHudsUpgradeButtonShowsAndOpensTheListedDialog) {
    frame();
    ASSERT_TRUE(hud().btnUpgrade);
    EXPECT_TRUE(hud().btnUpgrade->activeSelf());
    // Goes through the HUD rather than the fixture's open, so this covers the HUD finding the
    // dialog and the rows being listed on that path.
    hud().showBoxUpgrade();
    frame();
    ASSERT_TRUE(box().container);
    EXPECT_TRUE(box().gameObject().activeSelf());
    EXPECT_EQ(box().getActiveItems().size(), 4u);
}

}  // namespace
