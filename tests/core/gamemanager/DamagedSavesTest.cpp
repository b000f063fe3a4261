// Start-up on save files that are damaged, older than each other, or cannot be read: the
// damaged part is set aside and replaced by its backup, a lost next-ID never repeats an ID
// of the world, and a part that cannot be read at all stops the game from saving over the
// rest.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GameManagerFixture.hpp"
#include "engine/log/Log.hpp"

namespace {

namespace fs = std::filesystem;
using Mub::GameManager;
using nlohmann::json;

class DamagedSavesTest : public mubtest::GameManagerFixture {
  protected:
    DamagedSavesTest() { engine::setLogLevel(spdlog::level::off); }
    ~DamagedSavesTest() override { engine::setLogLevel(spdlog::level::info); }

    // A world of five creatures, instance IDs 0 to 4, as the world file holds it.
    static json fiveCreatures() {
        json creatures = json::array();
        for (int id = 0; id < 5; ++id)
            creatures.push_back({{"instanceID", std::to_string(id)}, {"id", "Mub1"}, {"level", 1}});
        return {{"zones",
                 {{{"id", "Zone1"}, {"maps", {{{"id", "Map1_1"}, {"creatures", creatures}}}}}}}};
    }
    static json coins(const json& quantity) {
        return {{"Data", {{{"itemID", "Coin"}, {"quantity", quantity}, {"EmptySlot", false}}}}};
    }
    // Writes `text` over `file` as it is, as damage leaves it.
    void damage(const std::string& file, const std::string& text) {
        fs::remove(dir.path() / file);
        dir.write(file, text);
    }
    std::vector<std::string> setAside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
        }
        return names;
    }
    // Every name in the save folder with what it is (a file's bytes, a link's target).
    std::map<std::string, std::string> folderAsItStands() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const fs::path& path = entry.path();
            found[path.filename().string()] = fs::is_symlink(fs::symlink_status(path))
                                                  ? "-> " + fs::read_symlink(path).string()
                                                  : mubtest::TempDir::read(path);
        }
        return found;
    }
    std::string coinsOwned() { return game().Database().getItem("Coin")->quantity; }
    // Sends the running game's last save to a scratch folder, so a new start finds the save
    // folder as the test left it.
    void abandonRunningGame() { routing().openFolder(scratch.path()); }

    mubtest::TempDir scratch;
};

// The next instance ID is never one the world already has: not when the settings file lost
// it, nor when it came back from a backup one save older.
TEST_F(DamagedSavesTest, TheNextIDStaysAboveTheWorldsWhateverTheSettingsSay) {
    struct Case {
        const char* what;
        const char* misc;    // the settings file's text, or null for none
        const char* backup;  // its backup's text, or null for none
        int firstGuide;      // the guide's step after start-up
    } cases[] = {
        {"no settings file", nullptr, nullptr, GameManager::kGuideOver},
        {"no GenerateID", "{\"FirstGuide\": 6}", nullptr, 6},
        {"damaged, no backup", "{\"GenerateID\": 5", nullptr, GameManager::kGuideOver},
        {"damaged, backup one save older", "{torn", "{\"GenerateID\": 3, \"FirstGuide\": 6}", 6},
        {"stale", "{\"GenerateID\": 2, \"FirstGuide\": 5}", nullptr, 5},
        // One more would overflow the counter.
        {"past any play", "{\"GenerateID\": 2147483647, \"FirstGuide\": 6}",
         "{\"GenerateID\": 3, \"FirstGuide\": 6}", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        abandonRunningGame();
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        writeEarlierRun(GameManager::kWorldFile, {{"Data", fiveCreatures()}});
        if (c.backup) dir.write(std::string(GameManager::kMiscFile) + ".bak", c.backup);
        if (c.misc) dir.write(GameManager::kMiscFile, c.misc);

        GameManager& manager = restart();
        EXPECT_EQ(manager.GenerateID(), 5);
        EXPECT_EQ(manager.GuideIndex(), c.firstGuide) << "a player with a world had the guide";
        runFor(GameManager::kSavePeriod + 0.1);
        EXPECT_EQ(onDisk(GameManager::kMiscFile)["GenerateID"], 5);
    }
}

// A file that parses but does not hold the game's records is damage: set aside, its backup
// used and kept; a quantity written as a whole number reads as that number.
TEST_F(DamagedSavesTest, AFileOfTheWrongShapeIsSetAsideAndItsBackupUsed) {
    writeEarlierRun(GameManager::kInventoryFile, coins("5600"));
    writeEarlierRun(GameManager::kInventoryFile, coins("5600"));  // the backup holds 5600 too
    for (const char* bad :
         {"{\"Data\":\"oops\"}", "{\"Data\":[{\"itemID\":\"Coin\",\"quantity\":true}]}",
          "{\"Data\":[7]}", "{}",
          R"({"Data":[{"itemID":"Coin","quantity":"5600","level":2147483647}]})"}) {
        SCOPED_TRACE(bad);
        damage(GameManager::kInventoryFile, bad);
        restart();
        EXPECT_EQ(coinsOwned(), "5600");
        ASSERT_FALSE(store().incidents().empty());
        EXPECT_EQ(store().incidents().back().outcome,
                  engine::SaveFolder::Incident::Outcome::Restored);
        game().Database().getItem("Coin")->addQuantity(Mub::BigAmount(0), true);
        runFor(GameManager::kSavePeriod + 0.1);
        EXPECT_EQ(onDisk(std::string(GameManager::kInventoryFile) + ".bak")["Data"][0]["quantity"],
                  "5600")
            << "the good backup is never written over with defaults";
    }
    EXPECT_EQ(setAside().size(), 5u);

    damage(GameManager::kInventoryFile, coins(5600).dump());
    restart();
    EXPECT_EQ(coinsOwned(), "5600");
    EXPECT_EQ(setAside().size(), 5u) << "a whole number is the game's record";
}

// A part that cannot be read, nor its backup, is not reset and saved beside the rest: the
// game plays on without saving anything, says so, and leaves every file as it was.
TEST_F(DamagedSavesTest, AnUnreadablePartStopsAllSavingAndIsLeftAlone) {
    writeEarlierRun(GameManager::kInventoryFile, coins("5600"));
    writeEarlierRun(GameManager::kWorldFile, {{"Data", fiveCreatures()}});
    fs::remove(dir.path() / (std::string(GameManager::kInventoryFile) + ".bak"));
    fs::remove(dir.path() / GameManager::kInventoryFile);
    // Reading this process's memory from its start fails with an I/O error, for any user.
    fs::create_symlink("/proc/self/mem", dir.path() / GameManager::kInventoryFile);
    const json worldBefore = onDisk(GameManager::kWorldFile);

    GameManager& manager = restart();
    EXPECT_TRUE(manager.savingHeld());
    EXPECT_TRUE(store().isHeld(GameManager::kInventoryFile));
    manager.GenerateID(manager.GenerateID() + 1);
    manager.Database().worldData.zones.front()->maps.front()->creatures.clear();
    routing().markDirty(GameManager::kWorldFile);
    runFor(GameManager::kSavePeriod + 0.1);
    manager.SaveGame();

    EXPECT_EQ(onDisk(GameManager::kWorldFile), worldBefore);
    EXPECT_FALSE(fileOnDisk(GameManager::kMiscFile));
    EXPECT_TRUE(fs::is_symlink(dir.path() / GameManager::kInventoryFile));
    EXPECT_TRUE(setAside().empty());
}

// A damaged part beside one that cannot be read: play goes on with the damaged part's backup,
// but a run that saves nothing puts nothing right on disk either, whether the damaged file is
// read before the unreadable one or after it. The next start that can save puts it right.
TEST_F(DamagedSavesTest, ARunThatCannotSaveRepairsNothingOnDisk) {
    for (const char* damaged : {GameManager::kInventoryFile, GameManager::kWorldFile}) {
        SCOPED_TRACE(damaged);
        abandonRunningGame();
        fs::remove_all(dir.path());
        for (int save = 0; save < 2; ++save) {  // each backup equal to its file
            writeEarlierRun(GameManager::kInventoryFile, coins("5600"));
            writeEarlierRun(GameManager::kWorldFile, {{"Data", fiveCreatures()}});
        }
        const json backup = onDisk(damaged);
        damage(damaged, "{torn");
        // The creature records are read between the inventory and the world.
        fs::create_symlink("/proc/self/mem", dir.path() / GameManager::kCreatureInfoFile);
        const auto before = folderAsItStands();

        GameManager& manager = restart();
        EXPECT_TRUE(manager.savingHeld());
        EXPECT_EQ(coinsOwned(), "5600");
        EXPECT_EQ(manager.Database().worldData.highestInstanceID(), 4);
        routing().markDirty(GameManager::kInventoryFile);
        runFor(GameManager::kSavePeriod + 0.1);
        manager.SaveGame();
        EXPECT_EQ(folderAsItStands(), before);

        fs::remove(dir.path() / GameManager::kCreatureInfoFile);  // it reads again
        restart();
        EXPECT_FALSE(game().savingHeld());
        EXPECT_EQ(setAside().size(), 1u);
        EXPECT_EQ(onDisk(damaged), backup) << "the backup is back in the damaged file's place";
    }
}

}  // namespace
