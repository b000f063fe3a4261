/*
 * Checks how a LocalizedString turns its normalString into shown text through the engine's
 * Localization terms, and how it is read from and written to JSON. The fixture fills the term
 * table before each test, and Value() and refresh() find that table without being handed the
 * engine. The JSON tests run without an engine.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/l10n/Localization.hpp"
#include "engine/scene/Engine.hpp"
#include "util/LocalizedString.hpp"

namespace {

using KepaEngine::Tools::LocalizedString;

class LocalizedStringTest : public ::testing::Test {
  protected:
    LocalizedStringTest() {
        engine.extension<engine::Localization>().setTerms(
            {{"zone_forest", "Forest"}, {"Shop", "Shop"}});
    }
    engine::Engine engine;
};

TEST_F(LocalizedStringTest, TranslatesOnlyTerms) {
    LocalizedString term{"zone_forest", true, {}};
    EXPECT_EQ(term.Value(), "Forest");
    EXPECT_EQ(term.value, "Forest");

    LocalizedString plain{"zone_forest", false, {}};
    EXPECT_EQ(plain.Value(), "zone_forest");
    EXPECT_EQ(plain.value, "") << "a plain text keeps no translation";

    // A term that has no entry falls back to its own key, so the caller still gets readable text.
    LocalizedString missing{"zone_moon", true, {}};
    EXPECT_EQ(missing.Value(), "zone_moon");
}

TEST_F(LocalizedStringTest, RefreshFollowsTheLanguage) {
    LocalizedString term{"zone_forest", true, {}};
    term.refresh();
    EXPECT_EQ(term.value, "Forest");
    engine.extension<engine::Localization>().setTerms({{"zone_forest", "Forêt"}});
    EXPECT_EQ(term.value, "Forest") << "kept until refreshed";
    term.refresh();
    EXPECT_EQ(term.value, "Forêt");

    // The third field is the kept translation. Seeding it shows that refresh() leaves a plain
    // text's value alone instead of clearing it or copying normalString into it.
    LocalizedString plain{"zone_forest", false, "stale"};
    plain.refresh();
    EXPECT_EQ(plain.value, "stale");
}

TEST(LocalizedStringJson, ReadsBothForms) {
    auto fromText = nlohmann::json("Mub").get<LocalizedString>();
    EXPECT_EQ(fromText.normalString, "Mub");
    EXPECT_FALSE(fromText.isLocalized);

    auto fromObject =
        nlohmann::json::parse(R"({"normalString": "zone_forest", "isLocalized": true})")
            .get<LocalizedString>();
    EXPECT_EQ(fromObject.normalString, "zone_forest");
    EXPECT_TRUE(fromObject.isLocalized);

    nlohmann::json back = fromObject;
    EXPECT_EQ(back.get<LocalizedString>().normalString, "zone_forest");
    EXPECT_TRUE(back.get<LocalizedString>().isLocalized);

    // A bare number and an object without normalString both fail with the JSON library's own
    // exception type, so one catch covers them.
    EXPECT_THROW(nlohmann::json(3).get<LocalizedString>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse(R"({"isLocalized": true})").get<LocalizedString>(),
                 nlohmann::json::exception);
}

}  // namespace
