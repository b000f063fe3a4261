// Start-up of the game manager: a first start, the required items, the older one-record save
// and where loose settings come from while the game is starting.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameManagerFixture.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"

namespace {

using Mub::GameDatabase;
using Mub::GameManager;
using nlohmann::json;

class StartupTest : public mubtest::GameManagerFixture {
  protected:
    // Returns the inventory as (itemID, quantity) pairs, in list order.
    std::vector<std::pair<std::string, std::string>> inventory() {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const auto& record : game().Database().inventory) {
            rows.emplace_back(record->itemID, record->quantity);
        }
        return rows;
    }
};

TEST_F(StartupTest, FirstStartMakesANewDatabaseAndWritesNothingYet) {
    const GameDatabase& catalogue = GameDatabase::Instance();
    GameManager& manager = startGame();
    Mub::GameDatabaseInstanced& database = manager.Database();

    // The required items of the catalogue, in its order, with their starting amounts.
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& starting : catalogue.itemADDIfNotExist) {
        expected.emplace_back(starting.itemID, starting.quantity);
    }
    EXPECT_EQ(inventory(), expected);
    EXPECT_EQ(database.zoneInfos.size(), catalogue.ZoneCollection.size());
    EXPECT_EQ(database.creatureInfos.size(), catalogue.CreatureCollection.size());
    EXPECT_EQ(manager.ZoneChoosed(), catalogue.ZoneCollection.front()->itemID);
    EXPECT_EQ(manager.timeCollection, &database.timeCollection);

    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(StartupTest, FirstStartReachesTheDiskWithinTheSavePeriod) {
    startGame();
    runFor(GameManager::kSavePeriod + 0.1);
    // The new progress records are the first change; nothing else changed.
    EXPECT_TRUE(fileOnDisk(GameManager::kCreatureInfoFile));
    EXPECT_FALSE(fileOnDisk(GameManager::kInventoryFile));
    EXPECT_EQ(onDisk(GameManager::kCreatureInfoFile)["Data1"].size(),
              GameDatabase::Instance().ZoneCollection.size());
}

TEST_F(StartupTest, SpentRequiredItemIsReplacedInPlaceAndAHeldOneStays) {
    writeEarlierRun(GameManager::kInventoryFile,
                    {{"Data",
                      {{{"itemID", "Crystal"}, {"quantity", "0"}, {"EmptySlot", true}},
                       {{"itemID", "GoldPackSmall"}, {"quantity", "2"}, {"EmptySlot", false}},
                       {{"itemID", "Coin"}, {"quantity", "5"}, {"EmptySlot", false}},
                       {{"itemID", "TicketSpin"}, {"quantity", "4"}, {"EmptySlot", true}}}}});
    startGame();

    const GameDatabase& catalogue = GameDatabase::Instance();
    auto starting = [&](const std::string& id) {
        for (const auto& item : catalogue.itemADDIfNotExist) {
            if (item.itemID == id) return item.quantity;
        }
        return std::string("?");
    };
    const auto rows = inventory();
    ASSERT_GE(rows.size(), 4u);
    // Spent: the template takes the same place.
    EXPECT_EQ(rows[0], std::make_pair(std::string("Crystal"), starting("Crystal")));
    EXPECT_EQ(rows[1], std::make_pair(std::string("GoldPackSmall"), std::string("2")));
    // Held: the player's amount stays.
    EXPECT_EQ(rows[2], std::make_pair(std::string("Coin"), std::string("5")));
    // Marked empty but holding 4: an empty slot is replaced too.
    EXPECT_EQ(rows[3], std::make_pair(std::string("TicketSpin"), starting("TicketSpin")));
    // Missing ones are appended after the stored records.
    for (const auto& item : catalogue.itemADDIfNotExist) {
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [&](const auto& row) { return row.first == item.itemID; }),
                  1)
            << item.itemID;
    }
}

TEST_F(StartupTest, AddedRequiredItemsAreCopiesOfTheTemplates) {
    GameManager& manager = startGame();
    Mub::BaseItemGameInstanced* coin = manager.Database().getItem("Coin");
    ASSERT_NE(coin, nullptr);
    coin->addQuantity(Mub::BigAmount(1), true);
    ASSERT_FALSE(manager.itemADDIfNotExist.empty());
    EXPECT_EQ(manager.itemADDIfNotExist.front().itemID, "Coin");
    EXPECT_NE(manager.itemADDIfNotExist.front().quantity, coin->quantity);
}

class MigrationTest : public StartupTest {
  protected:
    MigrationTest() { copyFixture("single-record-save.es", "MubSave.es"); }
};

TEST_F(MigrationTest, SplitsTheOldRecordOverTheFilesOnDiskAndDeletesIt) {
    GameManager& manager = startGame();

    // Before any frame: the old file is gone only because every new file is already on disk.
    EXPECT_FALSE(fileOnDisk("MubSave.es"));
    const json inventoryFile = onDisk(GameManager::kInventoryFile);
    const json worldFile = onDisk(GameManager::kWorldFile);
    const json progressFile = onDisk(GameManager::kCreatureInfoFile);
    const json timeFile = onDisk(GameManager::kTimeFile);
    const json misc = onDisk(GameManager::kMiscFile);

    ASSERT_TRUE(inventoryFile.is_object());
    EXPECT_EQ(inventoryFile["Data"][0]["itemID"], "Coin");
    EXPECT_EQ(inventoryFile["Data"][0]["quantity"], "1234");
    ASSERT_TRUE(worldFile.is_object());
    EXPECT_EQ(worldFile["Data"]["zones"][0]["maps"][0]["creatures"].size(), 2u);
    ASSERT_TRUE(progressFile.is_object());
    EXPECT_EQ(progressFile["Data"].size(), 2u);
    EXPECT_EQ(progressFile["Data1"][0]["id"], "Zone1");
    ASSERT_TRUE(timeFile.is_object());
    EXPECT_EQ(timeFile["Data"][0]["id"], "[Restore]Zone1/EggZone1");

    ASSERT_TRUE(misc.is_object());
    EXPECT_FALSE(misc.contains("Database"));
    EXPECT_EQ(misc["GenerateID"], 9);
    EXPECT_EQ(misc["ZoneChoosed"], "Zone1");
    EXPECT_EQ(misc["MixingTime"], 5);
    EXPECT_EQ(misc["FirstZone1"], true);
    EXPECT_FLOAT_EQ(misc["BonusCrystal"].get<float>(), 0.25f);
    // The interrupted guide was moved on to its resume step before the keys moved over, and
    // the move does not wind it back.
    EXPECT_EQ(misc["FirstGuide"], 5);
    EXPECT_EQ(manager.GuideIndex(), 5);

    // The loaded database is the old record, reconciled with the catalogue.
    Mub::BaseItemGameInstanced* coin = manager.Database().getItem("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->quantity, "1234");
    EXPECT_EQ(manager.GenerateID(), 9);
    EXPECT_EQ(manager.MixingTime(), 5);
}

TEST_F(MigrationTest, NextStartTakesTheCurrentLayout) {
    startGame();
    game().Database().getItem("Coin")->addQuantity(Mub::BigAmount(6), true);
    GameManager& next = restart();
    EXPECT_FALSE(fileOnDisk("MubSave.es"));
    EXPECT_EQ(next.Database().getItem("Coin")->quantity, "1240");
    EXPECT_EQ(next.GenerateID(), 9);
    EXPECT_EQ(next.GuideIndex(), 5);
    ASSERT_EQ(next.Database().timeRestore.size(), 1u);
    EXPECT_EQ(next.Database().timeRestore.front()->id, "[Restore]Zone1/EggZone1");
}

TEST_F(MigrationTest, TheOldFilesValuesWinOverAStaleSettingsFile) {
    // A settings file left on disk by an earlier build beside the old one-record save.
    writeEarlierRun(GameManager::kMiscFile,
                    {{"GenerateID", 2}, {"MixingTime", 1}, {"FirstZone2", true}});
    GameManager& manager = startGame();
    EXPECT_EQ(manager.GenerateID(), 9);
    EXPECT_EQ(manager.MixingTime(), 5);
    EXPECT_EQ(manager.GuideIndex(), 5) << "the resume step of this start stays";
    const json misc = onDisk(GameManager::kMiscFile);
    EXPECT_EQ(misc["GenerateID"], 9);
    EXPECT_EQ(misc["MixingTime"], 5);
    EXPECT_EQ(misc["FirstZone2"], true) << "keys the old file lacks are kept";
}

TEST_F(MigrationTest, AFailedWriteKeepsTheOldFileUntilASaveSucceeds) {
    // A folder in the way of one temporary file makes that write fail, even for root.
    std::filesystem::create_directories(dir.path() / "WordData.es.tmp");
    startGame();
    EXPECT_TRUE(fileOnDisk("MubSave.es"));
    EXPECT_TRUE(game().isDirty());

    std::filesystem::remove(dir.path() / "WordData.es.tmp");
    runFor(GameManager::kSavePeriod + 0.1);
    EXPECT_FALSE(fileOnDisk("MubSave.es"));
    EXPECT_EQ(onDisk(GameManager::kWorldFile)["Data"]["zones"][0]["id"], "Zone1");
}

// A guide stopped half-way resumes at step 5 in either layout; step 0 and the finished guide
// are left alone.
struct GuideResumeCase {
    const char* name;
    bool olderLayout;
    int stored;
    int expected;
};

class GuideResumeTest : public StartupTest,
                        public ::testing::WithParamInterface<GuideResumeCase> {};

TEST_P(GuideResumeTest, InterruptedGuideResumesAtItsLastStep) {
    const GuideResumeCase& c = GetParam();
    if (c.olderLayout) {
        writeEarlierRun("MubSave.es", {{"Database", json::object()}, {"FirstGuide", c.stored}});
    } else {
        writeEarlierRun(GameManager::kMiscFile, {{"FirstGuide", c.stored}});
    }
    EXPECT_EQ(startGame().GuideIndex(), c.expected);
    EXPECT_EQ(store().load<int>("FirstGuide", GameManager::kMiscFile, -1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GuideResumeTest,
                         ::testing::Values(GuideResumeCase{"CurrentAtThree", false, 3, 5},
                                           GuideResumeCase{"CurrentAtOne", false, 1, 5},
                                           GuideResumeCase{"CurrentNotStarted", false, 0, 0},
                                           GuideResumeCase{"CurrentFinished", false, 6, 6},
                                           GuideResumeCase{"OlderAtThree", true, 3, 5},
                                           GuideResumeCase{"OlderAtFour", true, 4, 5},
                                           GuideResumeCase{"OlderFinished", true, 6, 6}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StartupTest, SettingsReadBeforeTheGameManagerGetTheStoredValues) {
    writeEarlierRun(GameManager::kMiscFile, {{"MixingTime", 12}, {"ZoneChoosed", "Zone3"}});
    // A component that awakes first (the timer service reads "LastTimeGame" there).
    EXPECT_EQ(GameManager::loadSetting<int>("MixingTime", 0), 12);
    GameManager& manager = startGame();
    EXPECT_EQ(manager.ZoneChoosed(), "Zone3");
    EXPECT_EQ(manager.MixingTime(), 12);
}

TEST_F(StartupTest, DatabaseUsedBeforeStartUpIsLoadedOnceAndKept) {
    writeEarlierRun(GameManager::kInventoryFile,
                    {{"Data", {{{"itemID", "Coin"}, {"quantity", "77"}, {"EmptySlot", false}}}}});
    // Made on an inactive object, the component has not started up yet.
    engine::SceneObject* holder = engine().activeScene().createObject("GameManager");
    holder->setActive(false);
    GameManager* manager = holder->addComponent<GameManager>();
    Mub::GameDatabaseInstanced& early = manager->Database();
    ASSERT_EQ(early.inventory.size(), 1u);
    holder->setActive(true);
    EXPECT_EQ(&manager->Database(), &early);
    EXPECT_EQ(manager->Database().getItem("Coin")->quantity, "77");
    // The required items were added to that same database at start-up.
    EXPECT_GT(manager->Database().inventory.size(), 1u);
}

}  // namespace
