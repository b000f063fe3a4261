#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.hpp"
#include "engine/save/SaveStore.hpp"
#include "support/TempDir.hpp"

using mubtest::TempDir;

namespace {

using engine::SaveStore;
namespace fs = std::filesystem;

// Counts the files set aside as corrupt copies of `name`, and returns the text of the first.
int corruptCopies(const fs::path& dir, const std::string& name, std::string* firstText = nullptr) {
    int count = 0;
    for (const std::string& file : TempDir::names(dir)) {
        if (file.rfind(name + ".corrupt-", 0) != 0) continue;
        if (count++ == 0 && firstText) *firstText = TempDir::read(dir / file);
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

    TempDir temp;
};

TEST_F(SaveRecoveryTest, EachWriteKeepsThePreviousCopyAsTheBackup) {
    writeGenerations({1, 2, 3});
    EXPECT_EQ(TempDir::names(dir()), (std::vector<std::string>{"WordData.es", "WordData.es.bak"}));
    EXPECT_NE(TempDir::read(dir() / "WordData.es.bak").find("2"), std::string::npos);
    EXPECT_NE(TempDir::read(dir() / "WordData.es").find("3"), std::string::npos);
}

// Whatever the damage, the bad copy is kept aside byte for byte and the backup takes over.
TEST_F(SaveRecoveryTest, ACorruptFileIsSetAsideAndTheBackupTakesItsPlace) {
    const std::vector<std::string> damage{"", "{\"Data\": 3", "[1, 2]", "\"text\"", "garbage\x01"};
    for (const std::string& bad : damage) {
        SCOPED_TRACE(bad);
        fs::remove_all(dir());
        writeGenerations({1, 2});
        TempDir::writeFile(dir() / "WordData.es", bad);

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
        TempDir::writeFile(dir() / "WordData.es", "{broken");
        if (withBadBackup) TempDir::writeFile(dir() / "WordData.es.bak", "{also broken");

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
    TempDir::writeFile(dir() / "WordData.es.bak", "{\"Data\": 1}");
    TempDir::writeFile(dir() / "WordData.es", "{torn");

    ASSERT_TRUE(writer.storeCachedFile("WordData.es"));
    std::string aside;
    EXPECT_EQ(corruptCopies(dir(), "WordData.es", &aside), 1);
    EXPECT_EQ(aside, "{torn");
    EXPECT_EQ(TempDir::read(dir() / "WordData.es.bak"), "{\"Data\": 1}");

    SaveStore reader(dir());
    ASSERT_TRUE(reader.cacheFile("WordData.es"));
    EXPECT_EQ(reader.load("Data", "WordData.es", 0), 3);
}

// Ends the test program when `read` has not returned within 20 s: a read that blocks (a pipe
// waiting for its writer) would otherwise hang the whole suite.
void withinSeconds(const std::function<void()>& read) {
    std::atomic<bool> done{false};
    std::thread watchdog([&done] {
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            std::fputs("a save read blocked for 20 s\n", stderr);
            std::_Exit(1);
        }
    });
    read();
    done = true;
    watchdog.join();
}

// Whatever stands in the place of a save and cannot be one is set aside like a corrupt copy,
// at once, and the backup takes its place.
TEST_F(SaveRecoveryTest, WhatCannotBeASaveIsSetAsideAndTheBackupTakesItsPlace) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases{
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"a link that loops", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }},
        {"a link to nothing", [](const fs::path& f) { fs::create_symlink("gone.es", f); }},
        {"a file too large",
         [](const fs::path& f) {
             TempDir::writeFile(
                 f, "{\"Data\": \"" + std::string(engine::SaveFolder::kMostBytes, 'x') + "\"}");
         }},
        {"nesting 100000 deep",
         [](const fs::path& f) {
             TempDir::writeFile(
                 f, "{\"Data\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir());
        writeGenerations({1, 2});
        fs::remove(dir() / "WordData.es");
        c.make(dir() / "WordData.es");

        SaveStore store(dir());
        withinSeconds([&] { EXPECT_TRUE(store.cacheFile("WordData.es")); });
        EXPECT_EQ(store.load("Data", "WordData.es", 0), 1);
        EXPECT_EQ(corruptCopies(dir(), "WordData.es"), 1);
        ASSERT_EQ(store.incidents().size(), 1u);
        EXPECT_EQ(store.incidents()[0].outcome, engine::SaveFolder::Incident::Outcome::Restored);
        EXPECT_EQ(store.incidents()[0].keptAs.rfind("WordData.es.corrupt-", 0), 0u);
        EXPECT_TRUE(fs::is_regular_file(dir() / "WordData.es"));
    }
}

// A file that parses but fails the file's check is no better than one that does not parse:
// set aside, and the good backup read and kept, never written over.
TEST_F(SaveRecoveryTest, AFileThatFailsItsCheckIsTreatedAsCorrupt) {
    writeGenerations({1, 2});
    TempDir::writeFile(dir() / "WordData.es", "{\"Data\": \"oops\"}");
    SaveStore store(dir());
    store.setFileCheck("WordData.es", [](nlohmann::ordered_json& document) -> std::string {
        return document.value("Data", nlohmann::ordered_json()).is_number() ? "" : "not a number";
    });
    EXPECT_TRUE(store.cacheFile("WordData.es"));
    EXPECT_EQ(store.load("Data", "WordData.es", 0), 1);
    std::string aside;
    EXPECT_EQ(corruptCopies(dir(), "WordData.es", &aside), 1);
    EXPECT_EQ(aside, "{\"Data\": \"oops\"}");

    store.save("Data", 7, "WordData.es");
    ASSERT_TRUE(store.storeCachedFile("WordData.es"));
    EXPECT_NE(TempDir::read(dir() / "WordData.es.bak").find('1'), std::string::npos);
}

// A file that is there but cannot be read may still be good: its backup is used when it
// reads; otherwise the file is left alone and never written over.
TEST_F(SaveRecoveryTest, AnUnreadableFileIsReplacedByItsBackupOrLeftAlone) {
    // Reading this process's memory from its start fails with an I/O error, for any user.
    const fs::path unreadable = "/proc/self/mem";
    for (bool withBackup : {true, false}) {
        SCOPED_TRACE(withBackup);
        fs::remove_all(dir());
        writeGenerations({1, 2});
        if (!withBackup) fs::remove(dir() / "WordData.es.bak");
        fs::remove(dir() / "WordData.es");
        fs::create_symlink(unreadable, dir() / "WordData.es");

        SaveStore store(dir());
        ASSERT_EQ(store.cacheFile("WordData.es"), withBackup);
        ASSERT_EQ(store.incidents().size(), 1u);
        if (withBackup) {
            EXPECT_EQ(store.load("Data", "WordData.es", 0), 1);
            EXPECT_EQ(store.incidents()[0].outcome,
                      engine::SaveFolder::Incident::Outcome::Restored);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir() / "WordData.es")));
            continue;
        }
        EXPECT_EQ(store.incidents()[0].outcome, engine::SaveFolder::Incident::Outcome::Held);
        EXPECT_TRUE(store.isHeld("WordData.es"));
        EXPECT_FALSE(store.save("Data", 9, "WordData.es"));
        EXPECT_FALSE(store.storeCachedFile("WordData.es"));
        EXPECT_FALSE(store.cacheFile("WordData.es")) << "held files are read once";
        EXPECT_EQ(store.incidents().size(), 1u);
        EXPECT_EQ(fs::read_symlink(dir() / "WordData.es"), unreadable);
        EXPECT_EQ(corruptCopies(dir(), "WordData.es"), 0);
    }
}

TEST_F(SaveRecoveryTest, TwoCorruptionsInOneSecondKeepBothCopies) {
    writeGenerations({1, 2});
    for (const char* bad : {"{first", "{second"}) {
        TempDir::writeFile(dir() / "WordData.es", bad);
        SaveStore store(dir());
        store.cacheFile("WordData.es");
    }
    EXPECT_EQ(corruptCopies(dir(), "WordData.es"), 2);
}

}  // namespace
