#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "core/SaveRouting.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/scene/Engine.hpp"
#include "support/FileWriteWatch.hpp"
#include "support/TempDir.hpp"

namespace {

using engine::SaveStore;
using Mub::SaveRouting;
using nlohmann::json;

constexpr std::string_view kMisc = SaveRouting::kMiscFile;
constexpr std::string_view kOld = SaveStore::kDefaultFile;

class SaveRoutingTest : public ::testing::Test {
  protected:
    SaveRoutingTest() { routing().openFolder(dir.path()); }

    SaveRouting& routing() { return SaveRouting::of(engine); }
    SaveStore& store() { return routing().store(); }

    mubtest::TempDir dir;
    engine::Engine engine;
};

TEST_F(SaveRoutingTest, SavingASettingWritesTheSettingsFileCacheAndMarksIt) {
    routing().saveSetting("MixingTime", 4);
    EXPECT_EQ(store().load<int>("MixingTime", kMisc, 0), 4);
    EXPECT_TRUE(routing().isDirty(kMisc));
    EXPECT_FALSE(store().fileExists(kMisc));
}

// Where a loose setting is read from, by what is on disk and in the cache at the time.
struct LoadCase {
    const char* name;
    json miscOnDisk;  // "FirstGuide" in the settings file on disk (null: no file)
    bool miscCached;  // the settings file was read in already, holding miscCachedValue
    json miscCachedValue;
    json oldValue;     // "FirstGuide" in the older layout's default file on disk (null: no file)
    json expected;     // what the read returns, with fallback 0
    bool carriedOver;  // the read copies the old value into the cached settings file

    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class SettingLoadTest : public SaveRoutingTest, public ::testing::WithParamInterface<LoadCase> {
  protected:
    // Puts `file` on disk with one key, as an earlier run of the game left it.
    void writeEarlierRun(std::string_view file, const json& value) {
        SaveStore earlier(dir.path());
        earlier.saveValue("FirstGuide", value, file);
        ASSERT_TRUE(earlier.storeCachedFile(file));
    }
};

TEST_P(SettingLoadTest, ReadsFromTheRightFile) {
    const LoadCase& c = GetParam();
    if (!c.miscOnDisk.is_null()) writeEarlierRun(kMisc, c.miscOnDisk);
    if (!c.oldValue.is_null()) {
        writeEarlierRun(kOld, c.oldValue);
        store().cacheFile(kOld);  // the game manager's first start-up step
    }
    if (c.miscCached) store().saveValue("FirstGuide", c.miscCachedValue, kMisc);

    EXPECT_EQ(routing().loadSetting("FirstGuide", 0), c.expected);
    if (c.carriedOver) {
        EXPECT_EQ(store().loadValue("FirstGuide", kMisc), c.oldValue);
    }
    if (!c.carriedOver && !c.miscCached && c.miscOnDisk.is_null()) {
        EXPECT_FALSE(store().keyExists("FirstGuide", kMisc));
    }
    // Carrying a value over is a cache move, not a change of the player's data.
    EXPECT_FALSE(routing().isDirty());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SettingLoadTest,
    ::testing::Values(
        // Read before the game manager has loaded anything: the stored value, not the default.
        LoadCase{"CurrentLayoutReadsSettingsFileFromDisk", 3, false, nullptr, nullptr, 3, false},
        LoadCase{"CachedSettingsFileWinsOverOldFile", nullptr, true, 2, 3, 2, false},
        LoadCase{"OlderLayoutValueIsCarriedOver", nullptr, false, nullptr, 3, 3, true},
        LoadCase{"OlderLayoutDefaultIsNotCarried", nullptr, false, nullptr, 0, 0, false},
        LoadCase{"NothingAnywhereGivesDefault", nullptr, false, nullptr, nullptr, 0, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SaveRoutingTest, DeletingASettingMarksTheFileOnlyWhenItWasThere) {
    routing().deleteSetting("LastTimeGame");
    EXPECT_FALSE(routing().isDirty());

    routing().saveSetting("LastTimeGame", 12);
    routing().clearDirty();
    routing().deleteSetting("LastTimeGame");
    EXPECT_TRUE(routing().isDirty(kMisc));
    EXPECT_FALSE(store().keyExists("LastTimeGame", kMisc));
}

TEST_F(SaveRoutingTest, DirtyMapKeepsFirstMarkOrderAndOnlyGrows) {
    routing().markDirty("WordData.es");
    routing().markDirty("Inventory.es");
    routing().markDirty("WordData.es");
    ASSERT_EQ(routing().dirtyMap().size(), 2u);
    EXPECT_EQ(routing().dirtyMap()[0].first, "WordData.es");
    EXPECT_EQ(routing().dirtyMap()[1].first, "Inventory.es");
    EXPECT_TRUE(routing().isDirty());

    routing().clearDirty();
    EXPECT_FALSE(routing().isDirty());
    EXPECT_EQ(routing().dirtyMap().size(), 2u);
    EXPECT_FALSE(routing().isDirty("WordData.es"));
}

TEST_F(SaveRoutingTest, WritesOnlyTheDirtyFiles) {
    mubtest::FileWriteWatch watch(dir.path());
    store().save("Data", 1, "Inventory.es");
    store().save("Data", 2, "WordData.es");
    routing().markDirty("WordData.es");
    // A path marked without anything stored has nothing to write, and is no failure.
    routing().markDirty("Nothing.es");

    EXPECT_TRUE(routing().writeDirtyFiles());
    EXPECT_EQ(watch.count("WordData.es"), 1);
    EXPECT_EQ(watch.count("Inventory.es"), 0);
    EXPECT_FALSE(store().fileExists("Nothing.es"));
    // Writing does not clear the marks; the game manager does once the whole save is done.
    EXPECT_TRUE(routing().isDirty("WordData.es"));
}

TEST_F(SaveRoutingTest, AFailedWriteIsReportedAndTheOthersStillWritten) {
    // A folder in the way of the temporary file makes that one write fail, even for root.
    std::filesystem::create_directories(dir.path() / "Inventory.es.tmp");
    store().save("Data", 1, "Inventory.es");
    store().save("Data", 2, "WordData.es");
    routing().markDirty("Inventory.es");
    routing().markDirty("WordData.es");

    EXPECT_FALSE(routing().writeDirtyFiles());
    EXPECT_FALSE(store().fileExists("Inventory.es"));
    EXPECT_TRUE(store().fileExists("WordData.es"));
}

TEST_F(SaveRoutingTest, OpeningAFolderStartsClean) {
    routing().saveSetting("MixingTime", 4);
    routing().setBlockingSave(true);
    mubtest::TempDir other;
    routing().openFolder(other.path());
    EXPECT_FALSE(routing().isDirty());
    EXPECT_FALSE(routing().blockingSave());
    EXPECT_FALSE(store().isCached(kMisc));
    EXPECT_EQ(store().folder(), other.path());
}

}  // namespace
