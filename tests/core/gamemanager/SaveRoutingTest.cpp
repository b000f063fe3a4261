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

// Where a loose setting is read from, by what the cache holds at the time of the read.
struct LoadCase {
    const char* name;
    bool miscCached;    // the settings file is in the cache (after start-up step 5)
    json miscValue;     // its value there (null: key absent)
    json oldValue;      // the value in the default file of the older layout (null: absent)
    json expected;      // what the read returns, with fallback 0
    bool copiedToMisc;  // the read carries the old value over into the settings file
};

class SettingLoadTest : public SaveRoutingTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SettingLoadTest, ReadsFromTheRightFile) {
    const LoadCase& c = GetParam();
    if (!c.oldValue.is_null()) {
        store().saveValue("FirstGuide", c.oldValue, kOld);
    }
    if (c.miscCached) {
        store().saveValue("Other", 1, kMisc);
        if (!c.miscValue.is_null()) store().saveValue("FirstGuide", c.miscValue, kMisc);
    }
    EXPECT_EQ(routing().loadSetting("FirstGuide", 0), c.expected);
    EXPECT_EQ(store().keyExists("FirstGuide", kMisc), c.copiedToMisc || !c.miscValue.is_null());
    // Carrying a value over is a cache move, not a change of the player's data.
    EXPECT_FALSE(routing().isDirty());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SettingLoadTest,
    ::testing::Values(LoadCase{"CachedSettingsFileWins", true, 2, 3, 2, false},
                      LoadCase{"CachedSettingsFileWithoutKeyGivesDefault", true, nullptr, 3, 0,
                               false},
                      LoadCase{"OlderLayoutValueIsCarriedOver", false, nullptr, 3, 3, true},
                      LoadCase{"OlderLayoutDefaultIsNotCarried", false, nullptr, 0, 0, false},
                      LoadCase{"NothingAnywhereGivesDefault", false, nullptr, nullptr, 0, false}),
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
