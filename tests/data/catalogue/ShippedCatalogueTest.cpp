// The catalogue the game ships: it loads without a single issue, and its content has the shape
// the rest of the game relies on.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "data/catalogue/CatalogueLoader.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "economy/UnitDefineLevelAmount.hpp"

namespace Mub {
namespace {

// Loads the real content folder once for the whole suite and checks the result from several sides:
// the load report, the ids and collection sizes, the evolution tree, what each zone owns, and how
// income grows. The suite setup stores the database and the report text in static members, and the
// tests read the database through one const accessor. That accessor dereferences the pointer
// unchecked, so each test first asserts that a database exists. After a failed load the report
// test still shows the text of the issues.
std::filesystem::path shippedCatalogue() {
    return std::filesystem::path(MUB_SOURCE_DIR) / "content" / "catalogue";
}

class ShippedCatalogueTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the tests share one loaded database instead
    // of each paying for a load.
    static void SetUpTestSuite() {
        CatalogueLoadResult result = loadCatalogue(shippedCatalogue());
        report_ = new std::string(result.report.text());
        // The result object dies at the end of this function, so ownership moves to the raw static
        // pointer, and TearDownTestSuite deletes it.
        database_ = result.database.release();
        // A failed load leaves null here. Skipping onInit lets the suite go on to report the
        // issues instead of crashing in setup.
        if (database_ != nullptr) database_->onInit();
    }
    static void TearDownTestSuite() {
        delete database_;
        delete report_;
        database_ = nullptr;
        report_ = nullptr;
    }

    static const GameDatabase& db() { return *database_; }

    static GameDatabase* database_;
    static std::string* report_;
};

GameDatabase* ShippedCatalogueTest::database_ = nullptr;
std::string* ShippedCatalogueTest::report_ = nullptr;

TEST_F(ShippedCatalogueTest, LoadsWithoutIssues) {
    EXPECT_EQ(*report_, "");
    ASSERT_NE(database_, nullptr);
    EXPECT_TRUE(db().isInit);
}

TEST_F(ShippedCatalogueTest, HoldsTheZonesMapsAndKindsTheGameNames) {
    ASSERT_NE(database_, nullptr);
    // A fatal assertion, because the loop below indexes exactly six zones.
    ASSERT_EQ(db().ZoneCollection.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(db().ZoneCollection[i]->itemID, "Zone" + std::to_string(i + 1));
    }
    ASSERT_FALSE(db().MapCollection.empty());
    EXPECT_EQ(db().MapCollection.front()->itemID, "Map1_1");
    EXPECT_EQ(db().CreatureCollection.front()->itemID, "Mub1");
    for (const char* id : {"Coin", "Crystal", "TicketSpin"}) {
        EXPECT_NE(db().getItemInventory(id), nullptr) << id;
    }
    for (const MapObject* map : db().MapCollection)
        EXPECT_EQ(map->limitSlot, 16);
}

TEST_F(ShippedCatalogueTest, NumbersKindsInEvolutionOrderAndRanksThemByDepth) {
    ASSERT_NE(database_, nullptr);
    const CreatureItem* root = db().getCreature("Mub1");
    ASSERT_NE(root, nullptr);
    std::vector<const CreatureItem*> preorder;
    // The ids expected below start at Mub1, so the list has to begin with root itself, followed by
    // its descendants.
    root->getChild(preorder, 10000);
    int expected = 1;
    for (const CreatureItem* creature : preorder) {
        // Ids must run without a gap in the order of the walk, so a new kind placed in the middle
        // of the tree means renumbering those after it.
        EXPECT_EQ(creature->itemID, "Mub" + std::to_string(expected++));
        // The root has no parent, so the rank rule is checked from the second generation on: each
        // child sits exactly one rank below its parent in the tree.
        if (creature->parentCreature != nullptr) {
            EXPECT_EQ(creature->RankChild, creature->parentCreature->RankChild + 1);
        }
        EXPECT_NE(creature->parentMap, nullptr) << creature->itemID;
    }
    EXPECT_EQ(db().getCreature("Mub7")->parentMap, db().MapCollection[1]);
    EXPECT_EQ(db().getCreature("Mub12")->creatureChilds.size(), 3u);
}

TEST_F(ShippedCatalogueTest, GivesEveryZoneItsEggBankAndACreatureShopRowPerKind) {
    ASSERT_NE(database_, nullptr);
    // Starts below zero so that the first zone, whose price is "0", passes the strict comparison.
    BigAmount previousUnlock(-1);
    // Starting from 0 forces the first zone's tap factor to be at least 1.
    int previousTap = 0;
    for (const ZoneObject* zone : db().ZoneCollection) {
        const PackageInZone* egg = zone->getPackage("Default");
        ASSERT_NE(egg, nullptr);
        EXPECT_EQ(egg->package->itemID, "Egg" + zone->itemID);
        // The egg differs from zone to zone, but its package sits on the very first map for each
        // of them.
        EXPECT_EQ(egg->package->parentMap, db().MapCollection.front());
        ASSERT_NE(zone->coinBank, nullptr);
        EXPECT_EQ(zone->coinBank->itemID, "CoinBank" + zone->itemID);
        ASSERT_NE(zone->shopCreature, nullptr);
        for (const CreatureItem* creature : db().CreatureCollection) {
            // Only entries of the CREATURE category need a shop row; other entries of the
            // collection are passed over.
            if (creature->categoryItem != CategoryItem::CREATURE) continue;
            EXPECT_NE(zone->shopCreature->getInfoItem(creature->itemID), nullptr);
        }
        // Prices are stored as text, so they are turned into numbers before comparing. As plain
        // text "9" would sort after "10".
        const BigAmount unlock = amountFromText(zone->moneyToUnlock);
        EXPECT_GT(unlock, previousUnlock) << zone->itemID;
        EXPECT_GT(zone->factorTap, previousTap) << zone->itemID;
        previousUnlock = unlock;
        previousTap = zone->factorTap;
    }
    EXPECT_EQ(db().ZoneCollection.front()->moneyToUnlock, "0");
}

TEST_F(ShippedCatalogueTest, PaysMoreForHigherRanksAndLaterZones) {
    ASSERT_NE(database_, nullptr);
    for (const CreatureItem* creature : db().CreatureCollection) {
        if (creature->categoryItem != CategoryItem::CREATURE) continue;
        // Reset for each creature: income must rise from zone to zone for one creature, while
        // different creatures are compared only through the parent and child check below.
        BigAmount previous;
        for (const ZoneObject* zone : db().ZoneCollection) {
            const BigAmount gold = amountFromText(creature->getGoldAFK(zone->itemID));
            EXPECT_GT(gold, previous) << creature->itemID << " in " << zone->itemID;
            previous = gold;
            for (const CreatureItem* child : creature->creatureChilds) {
                // Compares direct children within the same zone. Since each child that is a
                // CREATURE gets its own turn in the outer loop, the rule carries down the whole
                // chain.
                EXPECT_GT(amountFromText(child->getGoldAFK(zone->itemID)), gold)
                    << child->itemID << " in " << zone->itemID;
            }
        }
    }
}

}  // namespace
}  // namespace Mub
