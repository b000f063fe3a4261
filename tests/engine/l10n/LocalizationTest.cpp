/*
 * Loads small JSON string files from a temporary folder and checks translation, the choice of
 * language and its listeners. setStringsDir() comes first, as setLanguage() looks for its file
 * there; a language that fails to load leaves the earlier one in use. A missing term translates to
 * itself and is logged, which LogCapture observes by adding its own sink to the engine's logger.
 * The last test loads the real content folder the same way.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <sstream>

#include "engine/l10n/Localization.hpp"
#include "engine/log/Log.hpp"
#include "support/TempDir.hpp"

namespace {

// Captures what the engine log writes while it lives.
class LogCapture {
  public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        engine::log().sinks().push_back(sink_);
    }
    ~LogCapture() {
        // Taken out of the shared logger before the members go, because the sink writes into out_
        // and the logger would otherwise keep using a dead stream.
        auto& sinks = engine::log().sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    // Returns how many lines contain `text`.
    int count(const std::string& text) const {
        std::istringstream lines(out_.str());
        int n = 0;
        for (std::string line; std::getline(lines, line);) {
            // A line counts once, however often it holds the text.
            if (line.find(text) != std::string::npos) ++n;
        }
        return n;
    }

  private:
    // Declared before sink_, which is built with a reference to it.
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

class LocalizationTest : public ::testing::Test {
  protected:
    LocalizationTest() {
        dir.write("en.json", R"({"Shop": "Shop", "1 tap give x{0}": "1 tap give x{0}"})");
        dir.write("fr.json", R"({"Shop": "Boutique"})");
        // This file and the next two are each bad in their own way: a value that is not a string,
        // a list at the top level, and JSON that breaks off.
        dir.write("nested.json", R"({"Shop": {"title": "Shop"}})");
        dir.write("list.json", R"(["Shop"])");
        dir.write("broken.json", R"({"Shop": )");
        strings.setStringsDir(dir.path());
    }

    mubtest::TempDir dir;
    engine::Localization strings;
};

TEST_F(LocalizationTest, TranslatesTermsOfTheCurrentLanguage) {
    ASSERT_TRUE(strings.setLanguage("en"));
    EXPECT_EQ(strings.language(), "en");
    EXPECT_EQ(strings.translate("Shop"), "Shop");
    EXPECT_EQ(strings.translate("1 tap give x{0}"), "1 tap give x{0}");
    ASSERT_TRUE(strings.setLanguage("fr"));
    EXPECT_EQ(strings.translate("Shop"), "Boutique");
}

TEST_F(LocalizationTest, MissingTermIsItselfAndLoggedOncePerLanguage) {
    ASSERT_TRUE(strings.setLanguage("fr"));
    // Begun after the language is set, so that only lines from the lookups below are captured.
    LogCapture log;
    EXPECT_EQ(strings.translate("1 tap give x{0}"), "1 tap give x{0}");
    EXPECT_EQ(strings.translate("1 tap give x{0}"), "1 tap give x{0}");
    EXPECT_FALSE(strings.hasTerm("1 tap give x{0}"));
    // Buffered lines have to reach the sink before they are counted.
    engine::log().flush();
    EXPECT_EQ(log.count("\"1 tap give x{0}\" has no text in language \"fr\""), 1);

    // A new language may lack it too: that is worth one more line.
    ASSERT_TRUE(strings.setLanguage("en"));
    // Leaving "fr" and coming back clears the record of terms already logged, so the same term is
    // logged again and the count goes from 1 to 2.
    ASSERT_TRUE(strings.setLanguage("fr"));
    strings.translate("1 tap give x{0}");
    engine::log().flush();
    EXPECT_EQ(log.count("\"1 tap give x{0}\" has no text"), 2);
}

TEST_F(LocalizationTest, ABadFileKeepsTheCurrentLanguage) {
    ASSERT_TRUE(strings.setLanguage("fr"));
    // "de" has no file at all; the others exist but do not hold a flat table of strings.
    for (const char* bad : {"de", "nested", "list", "broken"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(strings.setLanguage(bad));
        EXPECT_EQ(strings.language(), "fr");
        EXPECT_EQ(strings.translate("Shop"), "Boutique");
    }
}

TEST_F(LocalizationTest, ListenersHearLanguageChangesUntilRemoved) {
    int heard = 0;
    std::string seen;
    int id = strings.addLanguageListener([&] {
        ++heard;
        // Translates inside the callback, which shows that the new strings are in place before
        // listeners are told.
        seen = strings.translate("Shop");
    });
    strings.setLanguage("fr");
    strings.setLanguage("de");  // refused: nobody is told
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(seen, "Boutique");
    strings.removeLanguageListener(id);
    strings.setLanguage("en");
    EXPECT_EQ(heard, 1);
}

TEST_F(LocalizationTest, ListsTheLanguagesOnDisk) {
    // The names come sorted from the files present, including those that setLanguage() would
    // refuse.
    EXPECT_EQ(strings.languages(),
              (std::vector<std::string>{"broken", "en", "fr", "list", "nested"}));
}

TEST(LocalizationContent, EveryShippedLanguageLoads) {
    engine::Localization strings;
    strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
    auto languages = strings.languages();
    // Without this an empty or wrong folder would pass, as the loop would have nothing to check.
    EXPECT_NE(std::find(languages.begin(), languages.end(), "en"), languages.end());
    for (const auto& language : languages) {
        EXPECT_TRUE(strings.setLanguage(language)) << language;
    }
}

}  // namespace
