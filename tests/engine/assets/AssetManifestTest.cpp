/*
 * Checks how AssetManifest turns a JSON document into entries that are looked up by address or by
 * label. loadJson() takes a parsed document and a source name for its messages, while loadFile()
 * starts from a path; both return false on trouble and put the error lines in the caller's vector.
 * A bad entry does not discard the good ones beside it, so a false result can come with a usable
 * manifest.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetManifest.hpp"
#include "support/TempDir.hpp"

namespace {

using engine::AssetManifest;
using nlohmann::json;

TEST(AssetManifest, ReadsEntriesWithDefaults) {
    AssetManifest manifest;
    std::vector<std::string> errors;
    // The three entries differ in what they leave out: the first has no root or name, the second
    // gives both, and the third has no file at all.
    ASSERT_TRUE(manifest.loadJson(json::parse(R"({"assets": [
        {"address": "Database/Game", "kind": "json", "file": "data/game.json",
         "labels": ["Database"]},
        {"address": "Art/coin", "kind": "texture", "root": "generated", "file": "art/coin.png",
         "name": "Coin", "labels": ["Texture", "HUD"], "pivot": [0.5, 0.5]},
        {"address": "Models/Mub1", "kind": "template", "template": "Mub1"}
    ]})"),
                                  "assets.json", errors));
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(manifest.entries().size(), 3u);

    const auto* game = manifest.find("Database/Game");
    ASSERT_NE(game, nullptr);
    // A missing "root" falls back to "content", and a missing "name" to the file name without
    // folder and extension: data/game.json gives "game".
    EXPECT_EQ(game->root, "content");
    EXPECT_EQ(game->name, "game");
    EXPECT_EQ(game->labels, std::vector<std::string>{"Database"});

    const auto* coin = manifest.find("Art/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->root, "generated");
    EXPECT_EQ(coin->name, "Coin");
    // Name and root have members of their own, but the pivot is kept as JSON under settings.
    EXPECT_EQ(coin->settings.at("pivot"), json::parse("[0.5, 0.5]"));

    const auto* model = manifest.find("Models/Mub1");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name, "Models/Mub1");  // no file: the address names it
    EXPECT_EQ(manifest.find("Models/Nope"), nullptr);
}

TEST(AssetManifest, ListsLabelsInManifestOrder) {
    AssetManifest manifest;
    std::vector<std::string> errors;
    // The addresses run c, a, b on purpose. Sorting by address would turn the "Audio" result into
    // a, c, so only manifest order passes.
    manifest.loadJson(json::parse(R"({"assets": [
        {"address": "c", "kind": "text", "file": "c", "labels": ["Audio"]},
        {"address": "a", "kind": "text", "file": "a", "labels": ["Texture", "Audio"]},
        {"address": "b", "kind": "text", "file": "b", "labels": ["Texture"]}
    ]})"),
                      "m", errors);
    EXPECT_EQ(manifest.withLabel("Audio"), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(manifest.withLabel("Texture"), (std::vector<std::string>{"a", "b"}));
    // A label that no entry carries gives an empty list and is not an error.
    EXPECT_TRUE(manifest.withLabel("Database").empty());
}

TEST(AssetManifest, ReportsEveryBadEntryAndKeepsTheGoodOnes) {
    struct Case {
        const char* entry;
        const char* expected;  // part of the error line
    };
    // Each row holds a single fault, which is why exactly one error is expected below. An empty
    // address counts as missing, and one non-string label is enough to refuse an entry.
    const Case cases[] = {
        {R"("just a string")", "assets[0]: expected an object"},
        {R"({"kind": "json", "file": "x"})", "missing \"address\""},
        {R"({"address": "", "kind": "json"})", "missing \"address\""},
        {R"({"address": "x", "file": "x"})", "\"x\" has no \"kind\""},
        {R"({"address": "x", "kind": "json", "file": 3})", "must be strings"},
        {R"({"address": "x", "kind": "json", "labels": "Database"})", "\"labels\" must be"},
        {R"({"address": "x", "kind": "json", "labels": ["A", 2]})", "\"labels\" must be"},
        {R"({"address": "good", "kind": "json"})", "address \"good\" is listed twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        AssetManifest manifest;
        std::vector<std::string> errors;
        // The bad entry goes ahead of a good one, so a loader that stopped at its first error
        // would lose "good" and fail the lookup below.
        auto doc = json::parse(std::string(R"({"assets": [)") + c.entry +
                               R"(, {"address": "good", "kind": "text", "file": "g"}]})");
        if (std::string(c.expected).find("twice") != std::string::npos) {
            // The duplicate must come second to be the one refused.
            std::swap(doc["assets"][0], doc["assets"][1]);
        }
        EXPECT_FALSE(manifest.loadJson(doc, "assets.json", errors));
        // ASSERT guards the reads of errors[0] that follow.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        // rfind() with position 0 can match only at the start, so this checks that the line begins
        // with the source name passed to loadJson().
        EXPECT_EQ(errors[0].rfind("assets.json: ", 0), 0u) << errors[0];
        ASSERT_NE(manifest.find("good"), nullptr);
        // In the duplicate row both entries share the address, and the kind tells them apart:
        // "text" was listed first and must stay, "json" is the refused one.
        EXPECT_EQ(manifest.find("good")->kind, "text");
    }
}

TEST(AssetManifest, RefusesFilesThatAreMissingOrNotAManifest) {
    mubtest::TempDir dir;
    struct Case {
        const char* text;  // nullptr: no file at all
        const char* expected;
    };
    // The last two rows are valid JSON of the wrong shape, so parsing succeeds and the check on
    // the "assets" array has to catch them.
    const Case cases[] = {
        {nullptr, "cannot open"},
        {"{\"assets\": [", "not valid JSON"},
        {"[]", "expected an object with an \"assets\" array"},
        {"{\"assets\": {}}", "expected an object with an \"assets\" array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        auto path = dir.path() / "assets.json";
        // All rows use the same path, so the previous row's file has to go first. Removing a file
        // that does not exist just returns false, which covers the first pass.
        std::filesystem::remove(path);
        if (c.text) dir.write("assets.json", c.text);
        AssetManifest manifest;
        std::vector<std::string> errors;
        EXPECT_FALSE(manifest.loadFile(path, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("assets.json"), std::string::npos);
    }
}

}  // namespace
