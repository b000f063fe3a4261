#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.hpp"
#include "engine/log/Log.hpp"
#include "engine/save/SaveStore.hpp"

namespace {

using engine::SaveStore;
namespace fs = std::filesystem;

// Counts the files set aside as corrupt copies of `name`, and returns the text of the first.
int corruptCopies(const fs::path& dir, const std::string& name, std::string* firstText = nullptr) {
    int count = 0;
    for (const std::string& file : TempFolder::names(dir)) {
        if (file.rfind(name + ".corrupt-", 0) != 0) continue;
        if (count++ == 0 && firstText) *firstText = TempFolder::read(dir / file);
    }
    return count;
}

class SaveRecoveryTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::setLogLevel(spdlog::level::off); }
    void TearDown() override { engine::setLogLevel(spdlog::level::info); }

    fs::path dir() const { return temp.path() / "saves"; }

    // Writes "Data" = each value in turn, as the game does on successive saves.
    void writeGenerations(std::initializer_list<int> values) {
        SaveStore store(dir());
        for (int value : values) {
            store.save("Data", value, "WordData.es");
            ASSERT_TRUE(store.storeCachedFile("WordData.es"));
        }
    }

    TempFolder temp;
};

TEST_F(SaveRecoveryTest, EachWriteKeepsThePreviousCopyAsTheBackup) {
    writeGenerations({1, 2, 3});
    EXPECT_EQ(TempFolder::names(dir()),
              (std::vector<std::string>{"WordData.es", "WordData.es.bak"}));
    EXPECT_NE(TempFolder::read(dir() / "WordData.es.bak").find("2"), std::string::npos);
    EXPECT_NE(TempFolder::read(dir() / "WordData.es").find("3"), std::string::npos);
}

// Whatever the damage, the bad copy is kept aside byte for byte and the backup takes over.
TEST_F(SaveRecoveryTest, ACorruptFileIsSetAsideAndTheBackupTakesItsPlace) {
    const std::vector<std::string> damage{"", "{\"Data\": 3", "[1, 2]", "\"text\"", "garbage\x01"};
    for (const std::string& bad : damage) {
        SCOPED_TRACE(bad);
        fs::remove_all(dir());
        writeGenerations({1, 2});
        TempFolder::write(dir() / "WordData.es", bad);

        SaveStore store(dir());
        EXPECT_TRUE(store.cacheFile("WordData.es"));
        EXPECT_EQ(store.load("Data", "WordData.es", 0), 1);

        std::string aside;
        EXPECT_EQ(corruptCopies(dir(), "WordData.es", &aside), 1);
        EXPECT_EQ(aside, bad);
        // The disk agrees with the cache again, so the next start needs no recovery.
        SaveStore next(dir());
        EXPECT_TRUE(next.cacheFile("WordData.es"));
        EXPECT_EQ(next.load("Data", "WordData.es", 0), 1);
        EXPECT_EQ(corruptCopies(dir(), "WordData.es"), 1);
    }
}

TEST_F(SaveRecoveryTest, ACorruptFileWithoutAGoodBackupStartsEmpty) {
    for (bool withBadBackup : {false, true}) {
        SCOPED_TRACE(withBadBackup);
        fs::remove_all(dir());
        TempFolder::write(dir() / "WordData.es", "{broken");
        if (withBadBackup) TempFolder::write(dir() / "WordData.es.bak", "{also broken");

        SaveStore store(dir());
        EXPECT_FALSE(store.cacheFile("WordData.es"));
        EXPECT_TRUE(store.isCached("WordData.es")) << "the cache holds the empty defaults";
        EXPECT_TRUE(store.keys("WordData.es").empty());
        EXPECT_EQ(store.load("Data", "WordData.es", -1), -1);
        EXPECT_EQ(corruptCopies(dir(), "WordData.es"), 1);
        EXPECT_FALSE(store.fileExists("WordData.es"));

        // The game goes on and saves again; the bad copy is still kept aside.
        store.save("Data", 5, "WordData.es");
        ASSERT_TRUE(store.storeCachedFile("WordData.es"));
        SaveStore next(dir());
        ASSERT_TRUE(next.cacheFile("WordData.es"));
        EXPECT_EQ(next.load("Data", "WordData.es", 0), 5);
        EXPECT_EQ(corruptCopies(dir(), "WordData.es"), 1);
    }
}

TEST_F(SaveRecoveryTest, ACorruptFileNeverPushesOutTheGoodBackup) {
    // The store starts the file in memory while nothing is on disk; meanwhile a torn copy
    // appears beside a good backup. Writing must keep the backup and set the torn copy aside.
    SaveStore writer(dir());
    writer.save("Data", 3, "WordData.es");
    TempFolder::write(dir() / "WordData.es.bak", "{\"Data\": 1}");
    TempFolder::write(dir() / "WordData.es", "{torn");

    ASSERT_TRUE(writer.storeCachedFile("WordData.es"));
    std::string aside;
    EXPECT_EQ(corruptCopies(dir(), "WordData.es", &aside), 1);
    EXPECT_EQ(aside, "{torn");
    EXPECT_EQ(TempFolder::read(dir() / "WordData.es.bak"), "{\"Data\": 1}");

    SaveStore reader(dir());
    ASSERT_TRUE(reader.cacheFile("WordData.es"));
    EXPECT_EQ(reader.load("Data", "WordData.es", 0), 3);
}

TEST_F(SaveRecoveryTest, TwoCorruptionsInOneSecondKeepBothCopies) {
    writeGenerations({1, 2});
    for (const char* bad : {"{first", "{second"}) {
        TempFolder::write(dir() / "WordData.es", bad);
        SaveStore store(dir());
        store.cacheFile("WordData.es");
    }
    EXPECT_EQ(corruptCopies(dir(), "WordData.es"), 2);
}

}  // namespace
