/*
 * Checks that preferences survive on disk, keep their types and recover from a damaged file.
 * Setters change only the object in memory; save writes the changes, and a new PlayerPrefs on the
 * same folder reads them back, which is how the tests imitate a restart. An unreadable file is set
 * aside and the backup from the previous save is used, or an empty set when there is none.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "engine/save/PlayerPrefs.hpp"
#include "support/TempDir.hpp"

using mubtest::TempDir;

namespace {

using engine::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
  protected:
    // The log level is shared by the whole process, so TearDown puts it back for later tests.
    void SetUp() override { engine::setLogLevel(spdlog::level::off); }
    void TearDown() override { engine::setLogLevel(spdlog::level::info); }

    // No test creates this folder, so saving has to work when it does not exist yet.
    std::filesystem::path dir() const { return temp.path() / "saves"; }
    std::filesystem::path file() const { return dir() / std::string(PlayerPrefs::kFileName); }

    TempDir temp;
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
    {
        PlayerPrefs prefs(dir());
        prefs.setInt("Sound", 1);
        prefs.setInt("Music", 0);
        prefs.setInt("Min", std::numeric_limits<int>::min());
        prefs.setFloat("Volume", 0.1f);
        // A whole number is the risky case: read back as an integer, it would make getFloat return
        // its default.
        prefs.setFloat("Whole", 2.0f);
        prefs.setString("Language", "fr \u00e9");
        ASSERT_TRUE(prefs.save());
    }
    PlayerPrefs prefs(dir());
    EXPECT_EQ(prefs.getInt("Sound"), 1);
    // The default of 7 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs.getInt("Music", 7), 0);
    EXPECT_EQ(prefs.getInt("Min"), std::numeric_limits<int>::min());
    // The comparison is exact, so the file must hold enough digits to restore the same float.
    EXPECT_EQ(prefs.getFloat("Volume"), 0.1f);
    EXPECT_EQ(prefs.getFloat("Whole"), 2.0f) << "a whole float stays a float";
    EXPECT_EQ(prefs.getString("Language"), "fr \u00e9");
}

TEST_F(PlayerPrefsTest, ReadingAsAnotherTypeOrAMissingKeyGivesTheDefault) {
    PlayerPrefs prefs(dir());
    prefs.setInt("I", 3);
    prefs.setFloat("F", 1.5f);
    prefs.setString("S", "3");

    EXPECT_EQ(prefs.getInt("F", -1), -1);
    // Nothing is converted between types, not even the text "3" to the number 3.
    EXPECT_EQ(prefs.getInt("S", -1), -1);
    EXPECT_EQ(prefs.getInt("None", -1), -1);
    EXPECT_EQ(prefs.getFloat("I", -1.0f), -1.0f);
    EXPECT_EQ(prefs.getFloat("S", -1.0f), -1.0f);
    EXPECT_EQ(prefs.getString("I", "d"), "d");
    EXPECT_EQ(prefs.getString("F", "d"), "d");

    // The refused value leaves the earlier 1.5 in place instead of removing the key.
    prefs.setFloat("F", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(prefs.getFloat("F"), 1.5f) << "a value JSON cannot hold is refused";
    prefs.setString("I", "now text");
    EXPECT_EQ(prefs.getString("I"), "now text") << "a key may change type";
}

TEST_F(PlayerPrefsTest, DeletingKeysAndSavingOnlyWhatChanged) {
    PlayerPrefs prefs(dir());
    // Having nothing to write counts as success.
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(std::filesystem::exists(file())) << "nothing changed, nothing written";

    prefs.setInt("Sound", 1);
    prefs.setInt("Vibration", 1);
    prefs.deleteKey("Sound");
    // Deleting a key that was never set is harmless.
    prefs.deleteKey("Never");
    EXPECT_FALSE(prefs.hasKey("Sound"));
    EXPECT_TRUE(prefs.hasKey("Vibration"));
    ASSERT_TRUE(prefs.save());

    PlayerPrefs again(dir());
    EXPECT_FALSE(again.hasKey("Sound"));
    EXPECT_EQ(again.getInt("Vibration"), 1);
    again.deleteAll();
    ASSERT_TRUE(again.save());
    EXPECT_FALSE(PlayerPrefs(dir()).hasKey("Vibration"));
}

TEST_F(PlayerPrefsTest, ACorruptFileFallsBackToTheBackup) {
    {
        PlayerPrefs prefs(dir());
        prefs.setInt("Sound", 1);
        ASSERT_TRUE(prefs.save());
        // The second save keeps the first one as the backup, so the file holds 0 and the backup 1.
        // Reading 1 below therefore proves the value came from the backup.
        prefs.setInt("Sound", 0);
        ASSERT_TRUE(prefs.save());
    }
    TempDir::writeFile(file(), "{\"Sound\": ");
    EXPECT_EQ(PlayerPrefs(dir()).getInt("Sound", -1), 1);

    // With the backup gone as well, nothing is left to recover, and the preferences start empty.
    std::filesystem::remove(dir() / (std::string(PlayerPrefs::kFileName) + ".bak"));
    TempDir::writeFile(file(), "not json");
    EXPECT_FALSE(PlayerPrefs(dir()).hasKey("Sound"));
    int asideCopies = 0;
    for (const auto& name : TempDir::names(dir())) {
        asideCopies += name.find(".corrupt-") != std::string::npos;
    }
    // One copy for each damaged file, the cut-off one and "not json", so the second did not
    // overwrite the first.
    EXPECT_EQ(asideCopies, 2);
}

}  // namespace
