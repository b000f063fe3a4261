/*
 * Exercises the save store as a cache in front of a folder: values are saved into memory by key
 * and file name, written out by storeCachedFile and read back by cacheFile. Tests that care about
 * the disk open a second SaveStore on the same folder, whose cache starts empty, so what it loads
 * must have come from a file. The rest covers defaults for failed reads, key order, refused file
 * names and writes done on a background thread, where a failure is known only after flush().
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.hpp"
#include "engine/save/SaveStore.hpp"
#include "support/TempDir.hpp"

using mubtest::TempDir;

namespace {

using engine::SaveStore;
using nlohmann::json;

// A record shaped like the game's own: nested, with a list, converted through ADL.
struct Pet {
    std::string id;
    int level = 0;
    std::vector<double> spot;
    std::map<std::string, std::string> tags;
    // Compares member by member, so the round-trip checks on a Pet or a list of them cover each
    // field.
    bool operator==(const Pet&) const = default;
};
void to_json(json& j, const Pet& p) {
    j = json{{"id", p.id}, {"level", p.level}, {"spot", p.spot}, {"tags", p.tags}};
}
// at() throws on a missing key or on a value that is not an object, so text cannot pass for a Pet.
// load() has to turn that into the caller's default.
void from_json(const json& j, Pet& p) {
    j.at("id").get_to(p.id);
    j.at("level").get_to(p.level);
    j.at("spot").get_to(p.spot);
    j.at("tags").get_to(p.tags);
}

class SaveStoreTest : public ::testing::Test {
  protected:
    // Many tests provoke failures on purpose, so logging is silenced while they run.
    void SetUp() override { engine::setLogLevel(spdlog::level::off); }
    void TearDown() override { engine::setLogLevel(spdlog::level::info); }

    // One level below the temporary folder and not created here, so a test can tell whether the
    // store itself made it.
    std::filesystem::path dir() const { return temp.path() / "saves"; }

    TempDir temp;
};

TEST_F(SaveStoreTest, ValuesSurviveARoundTripThroughTheDisk) {
    const Pet pet{"Mub3", 7, {1.5, -2.25}, {{"zone", "Zone2"}}};
    const std::vector<Pet> pets{pet, Pet{"Mub1", 0, {}, {}}};
    {
        // The inner scope ends this store before the next one opens the folder, leaving the file
        // as the sole link between them.
        SaveStore store(dir());
        EXPECT_TRUE(store.save("Int", 42, "A.es"));
        EXPECT_TRUE(store.save("Neg", -7LL, "A.es"));
        // JSON numbers are held as doubles. Widening 0.1f to double and narrowing it again gives
        // the same float, so the exact comparison below is sound.
        EXPECT_TRUE(store.save("Float", 0.1f, "A.es"));
        EXPECT_TRUE(store.save("Bool", true, "A.es"));
        EXPECT_TRUE(store.save("Text", std::string("h\u00e9llo \"quoted\"\n"), "A.es"));
        // Thirty digits do not fit a 64-bit integer. Kept as text, they must come back digit for
        // digit and not turn into a number.
        EXPECT_TRUE(store.save("Big", std::string("123456789012345678901234567890"), "A.es"));
        EXPECT_TRUE(store.save("Pet", pet, "A.es"));
        EXPECT_TRUE(store.save("Pets", pets, "A.es"));
        EXPECT_TRUE(store.storeCachedFile("A.es"));
    }
    SaveStore store(dir());
    ASSERT_TRUE(store.cacheFile("A.es"));
    EXPECT_EQ(store.load("Int", "A.es", 0), 42);
    EXPECT_EQ(store.load("Neg", "A.es", 0LL), -7LL);
    EXPECT_EQ(store.load("Float", "A.es", 0.0f), 0.1f);
    EXPECT_TRUE(store.load("Bool", "A.es", false));
    EXPECT_EQ(store.load("Text", "A.es", std::string()), "h\u00e9llo \"quoted\"\n");
    EXPECT_EQ(store.load("Big", "A.es", std::string()), "123456789012345678901234567890");
    EXPECT_EQ(store.load("Pet", "A.es", Pet{}), pet);
    EXPECT_EQ(store.load("Pets", "A.es", std::vector<Pet>{}), pets);
}

TEST_F(SaveStoreTest, MissingFilesKeysAndWrongTypesGiveTheDefault) {
    SaveStore store(dir());
    store.save("Name", std::string("Zone1"), "A.es");

    EXPECT_EQ(store.load("Name", "Nowhere.es", std::string("dflt")), "dflt");
    EXPECT_EQ(store.load("Other", "A.es", 5), 5);
    EXPECT_EQ(store.load("Name", "A.es", 5), 5) << "a string does not read as an int";
    // The default comes back whole, with no field lost to the failed conversion.
    EXPECT_EQ(store.load("Name", "A.es", Pet{"x", 1, {}, {}}), (Pet{"x", 1, {}, {}}));
    EXPECT_FALSE(store.loadValue("Other", "A.es").has_value());
    EXPECT_EQ(store.loadValue("Name", "A.es"), json("Zone1"));
    EXPECT_TRUE(store.keyExists("Name", "A.es"));
    EXPECT_FALSE(store.keyExists("Name", "B.es"));
}

TEST_F(SaveStoreTest, DefaultFileKeysKeepTheirStoredOrder) {
    {
        SaveStore store(dir());
        // Without a file name, save() and deleteKey() work on the default file. The order after
        // this loop is Database, zeta, FirstGuide, alpha, GenerateID; removing alpha and saving it
        // again moves it behind GenerateID.
        for (const char* key : {"Database", "zeta", "FirstGuide", "alpha", "GenerateID"}) {
            store.save(key, 1);
        }
        store.save("zeta", 2);  // saving again keeps the key's place
        EXPECT_TRUE(store.deleteKey("alpha"));
        store.save("alpha", 3);  // back in, now last
        EXPECT_FALSE(store.deleteKey("never"));
        ASSERT_TRUE(store.storeCachedFile(SaveStore::kDefaultFile));
    }
    SaveStore store(dir());
    EXPECT_TRUE(store.defaultFileExists());
    EXPECT_TRUE(store.defaultFileKeys().empty()) << "not cached yet";
    ASSERT_TRUE(store.cacheFile(SaveStore::kDefaultFile));
    EXPECT_EQ(store.defaultFileKeys(),
              (std::vector<std::string>{"Database", "zeta", "FirstGuide", "GenerateID", "alpha"}));
    EXPECT_EQ(store.load("zeta", SaveStore::kDefaultFile, 0), 2);
}

TEST_F(SaveStoreTest, DeletingTheDefaultFileRemovesItEverywhere) {
    SaveStore store(dir());
    store.save("Database", 1);
    ASSERT_TRUE(store.storeCachedFile(SaveStore::kDefaultFile));
    store.save("Database", 2);
    ASSERT_TRUE(store.storeCachedFile(SaveStore::kDefaultFile));  // leaves a backup too

    ASSERT_TRUE(store.deleteDefaultFile());
    EXPECT_FALSE(store.defaultFileExists());
    EXPECT_FALSE(store.isCached(SaveStore::kDefaultFile));
    EXPECT_TRUE(store.defaultFileKeys().empty());
    EXPECT_TRUE(TempDir::names(dir()).empty()) << "the backup goes with it";

    // A fresh store has no memory of the file, so this shows that nothing on disk, such as a
    // backup, can bring it back.
    SaveStore again(dir());
    EXPECT_FALSE(again.cacheFile(SaveStore::kDefaultFile));
    EXPECT_FALSE(again.defaultFileExists());
}

TEST_F(SaveStoreTest, TheCacheReachesTheDiskOnlyWhenStored) {
    SaveStore store(dir());
    store.save("Data", 1, "Inventory.es");
    EXPECT_TRUE(store.isCached("Inventory.es"));
    EXPECT_FALSE(store.fileExists("Inventory.es"));
    EXPECT_FALSE(std::filesystem::exists(dir())) << "the folder waits for the first write";

    ASSERT_TRUE(store.storeCachedFile("Inventory.es"));
    EXPECT_TRUE(store.fileExists("Inventory.es"));

    store.save("Data", 2, "Inventory.es");
    // A second store has its own cache and sees what was written, which is still 1 although the
    // first store now holds 2.
    SaveStore other(dir());
    ASSERT_TRUE(other.cacheFile("Inventory.es"));
    EXPECT_EQ(other.load("Data", "Inventory.es", 0), 1) << "the second save is still in memory";

    // Storing a name that has no cached copy fails and must not leave an empty file behind.
    EXPECT_FALSE(store.storeCachedFile("NeverCached.es"));
    EXPECT_FALSE(store.fileExists("NeverCached.es"));
}

TEST_F(SaveStoreTest, CachingReplacesTheCachedCopyWithTheDiskOne) {
    SaveStore store(dir());
    store.save("Data", 1, "A.es");
    store.storeCachedFile("A.es");
    store.save("Data", 2, "A.es");
    // A key the disk copy lacks. It must vanish on caching, which proves that the cached copy is
    // replaced and not merged.
    store.save("Extra", 3, "A.es");

    ASSERT_TRUE(store.cacheFile("A.es"));
    EXPECT_EQ(store.load("Data", "A.es", 0), 1);
    EXPECT_FALSE(store.keyExists("Extra", "A.es"));

    // No disk copy: the cache is left as it is.
    store.save("Data", 9, "B.es");
    EXPECT_FALSE(store.cacheFile("B.es"));
    EXPECT_EQ(store.load("Data", "B.es", 0), 9);
}

TEST_F(SaveStoreTest, SavingIntoAFileNotCachedKeepsItsDiskKeys) {
    {
        SaveStore store(dir());
        store.save("FirstGuide", 3, "MubMiscInfo.es");
        store.save("GenerateID", 40, "MubMiscInfo.es");
        store.storeCachedFile("MubMiscInfo.es");
    }
    SaveStore store(dir());
    EXPECT_EQ(store.load("GenerateID", "MubMiscInfo.es", 0), 0) << "reads see the cache only";
    // The first change to an uncached file has to bring in its disk keys. Otherwise the write
    // below would leave LastTimeGame alone in the file and lose GenerateID with its 40.
    store.save("LastTimeGame", std::string("t"), "MubMiscInfo.es");
    store.deleteKey("FirstGuide", "MubMiscInfo.es");
    ASSERT_TRUE(store.storeCachedFile("MubMiscInfo.es"));

    SaveStore after(dir());
    ASSERT_TRUE(after.cacheFile("MubMiscInfo.es"));
    EXPECT_EQ(after.keys("MubMiscInfo.es"),
              (std::vector<std::string>{"GenerateID", "LastTimeGame"}));
    EXPECT_EQ(after.load("GenerateID", "MubMiscInfo.es", 0), 40);
}

TEST_F(SaveStoreTest, NamesThatLeaveTheFolderAreRefused) {
    SaveStore store(dir());
    // Covers empty and dot names, both kinds of slash, a double dot inside a name, and endings
    // such as .bak and .corrupt- that the store uses for its own copies. The last entry gives its
    // length, 3, because a plain literal would stop at the zero byte and become the valid name
    // "a".
    const std::vector<std::string> bad{
        "",         ".",     "..",       "../x.es",  "a/b.es",         "/tmp/x.es",
        "..\\x.es", "x..es", "A.es.bak", "A.es.tmp", "A.es.corrupt-1", std::string("a\0b", 3)};
    for (const std::string& name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store.save("k", 1, name));
        // A refused save must leave no trace in memory either, or a later store could still try to
        // write it.
        EXPECT_FALSE(store.isCached(name));
        EXPECT_FALSE(store.storeCachedFile(name));
        EXPECT_FALSE(store.cacheFile(name));
        EXPECT_FALSE(store.deleteFile(name));
        EXPECT_FALSE(store.deleteKey("k", name));
        EXPECT_FALSE(store.fileExists(name));
    }
    EXPECT_FALSE(std::filesystem::exists(dir()));
    // This is where "../x.es" would have landed, counted from the saves folder.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "x.es"));

    // Keys are not paths: any text is a fine key.
    EXPECT_TRUE(store.save("../../etc/passwd", 1, "A.es"));
    ASSERT_TRUE(store.storeCachedFile("A.es"));
    EXPECT_EQ(TempDir::names(dir()), std::vector<std::string>{"A.es"});
}

TEST_F(SaveStoreTest, DeepCopiesShareNothing) {
    std::vector<Pet> original{{"Mub1", 1, {0.5}, {{"a", "b"}}}};
    auto copy = SaveStore::deepCopy(original);
    EXPECT_EQ(copy, original);
    // The changes go into a nested map and a nested list, where a shallow copy would still share
    // data with the original.
    copy[0].tags["a"] = "changed";
    copy[0].spot.push_back(3);
    EXPECT_EQ(original[0].tags.at("a"), "b");
    EXPECT_EQ(original[0].spot.size(), 1u);
}

TEST_F(SaveStoreTest, BackgroundWritesLandInOrderAndReportFailures) {
    {
        SaveStore store(dir());
        store.setBackgroundWrites(true);
        // All twenty writes go to one file, so they must land in the order they were queued. A
        // late older one would overwrite the newest value.
        for (int generation = 1; generation <= 20; ++generation) {
            store.save("Data", generation, "WordData.es");
            ASSERT_TRUE(store.storeCachedFile("WordData.es"));
        }
        store.save("Data", 1, "Doomed.es");
        ASSERT_TRUE(store.storeCachedFile("Doomed.es"));
        // Deleting waits for the queued write, so the file is really gone afterwards.
        ASSERT_TRUE(store.deleteFile("Doomed.es"));
        EXPECT_FALSE(store.fileExists("Doomed.es"));
        store.save("Data", 21, "WordData.es");
        // No flush follows, so 21 reaches the disk only if the destructor finishes the queue
        // before it returns.
        store.storeCachedFile("WordData.es");
    }  // the destructor writes what is still queued
    SaveStore reader(dir());
    ASSERT_TRUE(reader.cacheFile("WordData.es"));
    EXPECT_EQ(reader.load("Data", "WordData.es", 0), 21);
    EXPECT_EQ(TempDir::names(dir()), (std::vector<std::string>{"WordData.es", "WordData.es.bak"}));

    // A folder that cannot be made: the write fails on the writer thread, flush() tells.
    TempDir::writeFile(temp.path() / "blocker", "a file where the folder should be");
    // "blocker" is a regular file, so no folder can be made beneath it, whatever rights the user
    // running the test has.
    SaveStore blocked(temp.path() / "blocker" / "saves");
    blocked.setBackgroundWrites(true);
    blocked.save("Data", 1, "A.es");
    EXPECT_TRUE(blocked.storeCachedFile("A.es")) << "queued";
    EXPECT_FALSE(blocked.flush());
    EXPECT_TRUE(blocked.flush()) << "each failure is reported once";
    // With background writes off, storeCachedFile does the write itself, so its result is that of
    // the write and no longer just that it was queued.
    blocked.setBackgroundWrites(false);
    EXPECT_FALSE(blocked.storeCachedFile("A.es")) << "written at once again";
}

}  // namespace
