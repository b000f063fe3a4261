// The built driver started on save folders that a crash, a disk or a hand left damaged: each
// start reads what can be read, keeps the damaged copy aside, tells the player, and loses
// nothing that a good copy still held.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DriverSession.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using mubtest::DriverSession;
using nlohmann::json;

class SaveFaultsTest : public ::testing::Test {
  protected:
    fs::path folder() const { return dir.path() / "saves"; }
    fs::path file(const std::string& name) const { return folder() / name; }

    std::vector<std::string> args() const {
        return {"--save-dir", folder().string(), "--start-time", "1700000000", "--log", "off"};
    }
    // Plays a first game: 5000 coins more and three creatures, saved twice over so that
    // every file has a backup holding at least the 5600 coins.
    void playFirstGame() {
        DriverSession game(args());
        game.must("ready");
        game.must("give Coin 5000");
        for (int i = 0; i < 3; ++i)
            game.must("spawn Mub1");
        game.must("save");
        game.must("give Coin 0");  // every file changed once more
        game.must("spawn Mub1");
        game.must("save");
        ASSERT_EQ(game.quit(), 0);
    }
    // Returns the coins a save file's inventory holds, or -1.
    static long coinsIn(const std::string& text) {
        const json file = json::parse(text, nullptr, false);
        if (!file.is_object() || !file["Data"].is_array()) return -1;
        for (const json& record : file["Data"])
            if (record.value("itemID", "") == "Coin")
                return std::stol(record.value("quantity", "-1"));
        return -1;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void replace(const std::string& name, const std::string& text) {
        fs::remove(file(name));
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::vector<std::string> setAside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
        }
        return names;
    }
    static std::string quantity(DriverSession& game, const std::string& item) {
        return game.must("item " + item).value("quantity", "?");
    }
    // The coins owned now (the creatures keep earning, so at least what was given).
    static long coins(DriverSession& game) { return std::stol(quantity(game, "Coin")); }

    mubtest::TempDir dir;
};

TEST_F(SaveFaultsTest, AFileOfTheWrongShapeComesBackFromItsBackupAndTheBackupIsKept) {
    playFirstGame();
    for (const char* bad :
         {R"({"Data":"oops"})", R"({"Data":[{"itemID":"Coin","quantity":[5600]}]})"}) {
        SCOPED_TRACE(bad);
        replace("Inventory.es", bad);
        DriverSession game(args());
        game.must("ready");
        EXPECT_GE(coins(game), 5600) << game.transcript();
        const json state = game.must("state");
        ASSERT_EQ(state["saveIssues"].size(), 1u) << state["saveIssues"].dump();
        EXPECT_EQ(state["saveIssues"][0]["outcome"], "restored");
        EXPECT_EQ(game.must("dialogs")["dialogs"][0]["name"], "BoxSaveNotice");
        game.must("give Coin 1");
        game.must("wait 3");
        ASSERT_EQ(game.quit(), 0);
        EXPECT_GE(coinsIn(read(file("Inventory.es.bak"))), 5600)
            << "the backup still holds the coins";
    }
    EXPECT_EQ(setAside().size(), 2u);
}

TEST_F(SaveFaultsTest, AnUnreadableFileStopsSavingAndThePlayerIsTold) {
    playFirstGame();
    fs::remove(file("Inventory.es.bak"));
    fs::remove(file("Inventory.es"));
    // Reading this process's memory from its start fails with an I/O error, for any user.
    fs::create_symlink("/proc/self/mem", file("Inventory.es"));
    const std::string world = read(file("WordData.es"));

    DriverSession game(args());
    game.must("ready");
    const json state = game.must("state");
    EXPECT_TRUE(state["savingHeld"].get<bool>());
    EXPECT_EQ(state["saveIssues"][0]["outcome"], "held");
    const json dialogs = game.must("dialogs")["dialogs"];
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["title"], "Not saving");
    EXPECT_TRUE(game.must("find NotSaving")["objects"][0]["activeInHierarchy"].get<bool>());
    // Creatures bought with coins that were never saved would outlive the coins.
    game.must("spawn Mub1");
    game.must("save");
    game.must("wait 3");
    ASSERT_EQ(game.quit(), 0);
    EXPECT_EQ(read(file("WordData.es")), world);
    EXPECT_TRUE(fs::is_symlink(file("Inventory.es")));
}

// A pipe in the place of a save used to block the start forever, a deep nest to crash it.
TEST_F(SaveFaultsTest, APipeOrADeepNestStartsAtOnceFromTheBackup) {
    playFirstGame();
    fs::remove(file("Inventory.es"));
    ASSERT_EQ(::mkfifo(file("Inventory.es").c_str(), 0644), 0);
    replace("MubMiscInfo.es",
            "{\"GenerateID\": " + std::string(100000, '[') + std::string(100000, ']') + "}");

    const auto started = std::chrono::steady_clock::now();
    DriverSession game(args());
    EXPECT_TRUE(game.send("ready", 60.0).value("ok", false)) << game.transcript();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    EXPECT_GE(coins(game), 5600);
    EXPECT_EQ(game.must("state")["saveIssues"].size(), 2u);
    ASSERT_EQ(game.quit(), 0);
    EXPECT_EQ(setAside().size(), 2u);
}

// With the settings file lost and no backup, new creatures used to take the IDs of the world's
// from 0, and the guide started again over a world that had had it.
TEST_F(SaveFaultsTest, ALostSettingsFileRepeatsNoIDAndRestartsNoGuide) {
    playFirstGame();
    replace("MubMiscInfo.es", "{\"GenerateID\": 2");
    fs::remove(file("MubMiscInfo.es.bak"));

    DriverSession game(args());
    game.must("ready");
    const json state = game.must("state");
    EXPECT_NE(state["settings"].value("FirstGuide", json(0)), 0);
    std::set<std::string> ids;
    for (const json& zone : state["database"]["worldData"]["zones"])
        for (const json& map : zone["maps"])
            for (const json& creature : map["creatures"])
                ids.insert(creature["instanceID"].get<std::string>());
    ASSERT_FALSE(ids.empty());
    for (int i = 0; i < 3; ++i) {
        const std::string id = game.must("spawn Mub1").value("instance", "?");
        EXPECT_TRUE(ids.insert(id).second) << "instance " << id << " handed out twice";
    }
    ASSERT_EQ(game.quit(), 0);
}

TEST_F(SaveFaultsTest, ANegativeQuantityLoadsAsNone) {
    playFirstGame();
    std::string inventory = read(file("Inventory.es"));
    const std::string bank = R"("itemID":"CoinBankZone1","level":0,"quantity":"0")";
    const std::size_t at = inventory.find(bank);
    ASSERT_NE(at, std::string::npos) << inventory;
    inventory.replace(at, bank.size(), R"("itemID":"CoinBankZone1","level":0,"quantity":"-100")");
    replace("Inventory.es", inventory);

    DriverSession game(args());
    game.must("ready");
    EXPECT_EQ(quantity(game, "CoinBankZone1"), "0");
    game.must("give CoinBankZone1 5");
    EXPECT_EQ(quantity(game, "CoinBankZone1"), "5");
    ASSERT_EQ(game.quit(), 0);
}

}  // namespace
