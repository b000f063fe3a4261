// When the game manager writes its files: the periodic save of what changed, the save
// triggers of the app, and a save that did not finish.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameManagerFixture.hpp"
#include "support/FileWriteWatch.hpp"

namespace {

using Mub::GameManager;

class SavingTest : public mubtest::GameManagerFixture {
  protected:
    SavingTest() {
        startGame();
        // Let the first start's own changes reach the disk, then count from a quiet state.
        runFor(GameManager::kSavePeriod + kFrame);
        watch = std::make_unique<mubtest::FileWriteWatch>(dir.path());
    }

    void addCoins(int amount) {
        game().Database().getItem("Coin")->addQuantity(Mub::BigAmount(amount), true);
    }

    std::unique_ptr<mubtest::FileWriteWatch> watch;
};

TEST_F(SavingTest, NothingChangedWritesNothing) {
    runFor(3 * GameManager::kSavePeriod);
    EXPECT_EQ(watch->total(), 0);
}

TEST_F(SavingTest, TwoChangesInOnePeriodWriteTheFileOnce) {
    addCoins(5);
    runFor(0.5);
    addCoins(7);
    EXPECT_EQ(watch->count(GameManager::kInventoryFile), 0);  // not before the period ends

    runFor(GameManager::kSavePeriod);
    EXPECT_EQ(watch->count(GameManager::kInventoryFile), 1);
    // Only the file that changed is written.
    EXPECT_EQ(watch->total(), 1);
    EXPECT_EQ(onDisk(GameManager::kInventoryFile)["Data"][0]["quantity"], "612");

    runFor(2 * GameManager::kSavePeriod);
    EXPECT_EQ(watch->count(GameManager::kInventoryFile), 1);
}

TEST_F(SavingTest, ALooseSettingWritesTheSettingsFile) {
    game().MixingTime(3);
    runFor(GameManager::kSavePeriod + kFrame);
    EXPECT_EQ(watch->count(GameManager::kMiscFile), 1);
    EXPECT_EQ(onDisk(GameManager::kMiscFile)["MixingTime"], 3);
}

// Every trigger that saves at once, without waiting for the period.
struct TriggerCase {
    const char* name;
    std::function<void(engine::Engine&, GameManager&)> trigger;
    friend void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }
};

class SaveTriggerTest : public SavingTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(SaveTriggerTest, SavesAtOnce) {
    addCoins(1);
    GetParam().trigger(engine(), game());
    EXPECT_EQ(watch->count(GameManager::kInventoryFile), 1);
    EXPECT_FALSE(GameManager::isDirty());
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, SaveTriggerTest,
    ::testing::Values(
        TriggerCase{"Pause", [](engine::Engine& e, GameManager&) { e.applicationPause(true); }},
        TriggerCase{"FocusLost",
                    [](engine::Engine& e, GameManager&) { e.applicationFocus(false); }},
        TriggerCase{"Quit", [](engine::Engine& e, GameManager&) { e.applicationQuit(); }},
        TriggerCase{"Disabled", [](engine::Engine&, GameManager& g) { g.setEnabled(false); }},
        TriggerCase{"Destroyed",
                    [](engine::Engine& e, GameManager& g) {
                        g.gameObject().destroy();
                        e.tick(1.0 / 60.0);
                    }},
        TriggerCase{"Direct", [](engine::Engine&, GameManager& g) { g.SaveGame(); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SavingTest, PeriodicSaveComesBackWhenTheObjectIsSwitchedOnAgain) {
    game().gameObject().setActive(false);
    game().gameObject().setActive(true);
    watch->reset();
    addCoins(1);
    runFor(GameManager::kSavePeriod + kFrame);
    EXPECT_EQ(watch->count(GameManager::kInventoryFile), 1);
}

TEST_F(SavingTest, ResumeAndFocusGainedDoNotSave) {
    addCoins(1);
    engine().applicationPause(false);
    engine().applicationFocus(true);
    EXPECT_EQ(watch->total(), 0);
}

TEST_F(SavingTest, EverySaveRefreshesTheCacheWithTheNewestDatabase) {
    // Changed in place without a mark: not on disk, but the cache holds it after any save.
    game().Database().getItem("Coin")->quantity = "999";
    game().MixingTime(1);
    game().SaveGame();
    EXPECT_EQ(store().load<nlohmann::json>("Data", GameManager::kInventoryFile, {})[0]["quantity"],
              "999");
    EXPECT_EQ(watch->count(GameManager::kInventoryFile), 0);
}

TEST_F(SavingTest, AFailedSaveBlocksSavingUntilTheUnblockWaitEnds) {
    // A folder in the way of the temporary file makes the write fail, even for root.
    std::filesystem::create_directories(dir.path() / "Inventory.es.tmp");
    addCoins(1);
    game().SaveGame();
    EXPECT_TRUE(routing().blockingSave());
    EXPECT_TRUE(GameManager::isDirty());

    std::filesystem::remove(dir.path() / "Inventory.es.tmp");
    game().SaveGame();  // blocked: starts the unblock wait, writes nothing
    EXPECT_EQ(watch->count(GameManager::kInventoryFile), 0);
    runFor(GameManager::kUnblockDelay - 0.5);
    EXPECT_TRUE(routing().blockingSave());

    // After the wait the periodic save writes the file that is still marked.
    runFor(GameManager::kSavePeriod + 0.5);
    EXPECT_FALSE(routing().blockingSave());
    EXPECT_EQ(watch->count(GameManager::kInventoryFile), 1);
    EXPECT_FALSE(GameManager::isDirty());
}

TEST_F(SavingTest, NoUnblockWaitStartsOnAnInactiveObject) {
    routing().setBlockingSave(true);
    game().gameObject().setActive(false);
    game().SaveGame();
    runFor(2 * GameManager::kUnblockDelay);
    EXPECT_TRUE(routing().blockingSave());
}

TEST_F(SavingTest, BackgroundWriteFailureIsWrittenAgainByTheNextSave) {
    store().setBackgroundWrites(true);
    std::filesystem::create_directories(dir.path() / "Inventory.es.tmp");
    addCoins(1);
    runFor(GameManager::kSavePeriod + kFrame);  // the periodic save only queues the write
    EXPECT_FALSE(GameManager::isDirty());

    // What the periodic save does before it looks at the marks.
    EXPECT_FALSE(routing().settleBackgroundWrites());
    EXPECT_TRUE(routing().isDirty(GameManager::kInventoryFile));

    std::filesystem::remove(dir.path() / "Inventory.es.tmp");
    runFor(GameManager::kSavePeriod + kFrame);
    EXPECT_TRUE(routing().settleBackgroundWrites());
    EXPECT_EQ(watch->count(GameManager::kInventoryFile), 1);
    EXPECT_EQ(onDisk(GameManager::kInventoryFile)["Data"][0]["quantity"], "601");
}

TEST_F(SavingTest, ASaveAskedForByTheAppWaitsForTheBackgroundWrites) {
    store().setBackgroundWrites(true);
    addCoins(1);
    game().SaveGame();
    EXPECT_EQ(watch->count(GameManager::kInventoryFile), 1);

    std::filesystem::create_directories(dir.path() / "Inventory.es.tmp");
    addCoins(1);
    game().SaveGame();  // sees the failure itself: the file stays marked
    EXPECT_TRUE(routing().isDirty(GameManager::kInventoryFile));
}

TEST_F(SavingTest, RestartLoadsWhatWasSaved) {
    addCoins(40);
    game().GenerateID(17);
    game().ZoneChoosed("Zone2");
    GameManager& next = restart();
    EXPECT_EQ(next.Database().getItem("Coin")->quantity, "640");
    EXPECT_EQ(next.GenerateID(), 17);
    EXPECT_EQ(next.ZoneChoosed(), "Zone2");
}

}  // namespace
