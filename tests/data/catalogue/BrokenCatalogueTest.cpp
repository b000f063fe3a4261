// A broken catalogue is reported, never loaded: every issue with its file and JSON path, all
// of them at once, and nothing crashes on malformed JSON or values of the wrong type. Each
// case copies the shipped catalogue and breaks one thing in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/CatalogueLoader.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/MapObject.hpp"
#include "support/TempDir.hpp"

namespace Mub {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped catalogue and its strings in a temp folder, to break at will.
class CatalogueCopy {
  public:
    // Rebuilds the layout of the content folder in a temp folder, so that a test can damage files
    // without touching the shipped ones. The catalogue is copied file by file and is expected to
    // have no subfolders.
    CatalogueCopy() {
        const fs::path content = fs::path(MUB_SOURCE_DIR) / "content";
        fs::create_directories(dir_.path() / "catalogue");
        for (const auto& file : fs::directory_iterator(content / "catalogue")) {
            fs::copy_file(file.path(), dir_.path() / "catalogue" / file.path().filename());
        }
        // Validation is given the catalogue folder alone, so the strings must lie beside it, as in
        // the shipped content, for localisation terms to be found.
        fs::create_directories(dir_.path() / "strings");
        fs::copy_file(content / "strings" / "en.json", dir_.path() / "strings" / "en.json");
    }

    fs::path catalogue() const { return dir_.path() / "catalogue"; }

    // Parsing throws on malformed JSON, so this is for files that are still well formed.
    json read(const std::string& file) const {
        std::ifstream in(catalogue() / file);
        return json::parse(in);
    }
    void write(const std::string& file, const json& value) const {
        // The unnamed stream is closed at the end of the statement, so a report made right
        // afterwards reads the whole file.
        std::ofstream(catalogue() / file) << value.dump(2);
    }
    // Writes the text unchecked, which lets a test store content that is not JSON at all.
    void writeText(const std::string& file, const std::string& text) const {
        std::ofstream(catalogue() / file) << text;
    }
    // Sets the value at a JSON pointer of one file.
    void set(const std::string& file, const std::string& pointer, const json& value) const {
        json document = read(file);
        // Indexing with a pointer creates a missing member instead of failing. That is how a case
        // adds an unknown field such as `factorTapp` or an unknown zone such as `Zone9`.
        document[json::json_pointer(pointer)] = value;
        write(file, document);
    }
    // Removes the value at a JSON pointer of one file.
    void remove(const std::string& file, const std::string& pointer) const {
        json document = read(file);
        const json::json_pointer at(pointer);
        // Must be a reference: erasing from a copy would leave the document as it was.
        json& parent = document[at.parent_pointer()];
        // An array erases by position and an object by key, so the kind of parent decides how the
        // last part of the pointer is read. For "/shops/0/items/101" the parent is the list and
        // "101" becomes index 101; later rows move up by one.
        if (parent.is_array()) {
            parent.erase(static_cast<json::size_type>(std::stoul(at.back())));
        } else {
            parent.erase(at.back());
        }
        write(file, document);
    }
    // Returns the pointer of the entry whose itemID is `id` in the list `section` of `file`.
    std::string entry(const std::string& file, const std::string& section,
                      const std::string& id) const {
        const json list = read(file)[section];
        for (std::size_t i = 0; i < list.size(); ++i) {
            // An entry without an itemID reads as an empty string and is passed over. The first
            // match wins: "Crystal" in items.json gives "/items/1".
            if (list[i].value("itemID", "") == id) return "/" + section + "/" + std::to_string(i);
        }
        // Marks the test as failed but lets it run on, so the caller receives an empty pointer.
        ADD_FAILURE() << id << " not in " << file;
        return "";
    }

    // Returns the report with the temp folder cut from file names, one issue a line.
    std::string report() const {
        std::string text = validateCatalogue(catalogue());
        // The longer prefix must go first. Cutting the temp folder first would turn its catalogue
        // path into "catalogue/maps.json" instead of "maps.json". The second prefix serves files
        // outside the catalogue folder, such as the strings.
        for (const std::string& prefix :
             {catalogue().generic_string() + "/", dir_.path().generic_string() + "/"}) {
            // Searches again from the start after each cut, because the erase shifts the text.
            // Each pass shortens the text, so the loop ends.
            for (std::size_t at = text.find(prefix); at != std::string::npos;
                 at = text.find(prefix)) {
                text.erase(at, prefix.size());
            }
        }
        return text;
    }

  private:
    mubtest::TempDir dir_;
};

// The baseline for the exact comparisons below: they hold only if the untouched copy reports
// nothing.
TEST(BrokenCatalogueTest, TheCopyOfTheShippedCatalogueIsSound) {
    CatalogueCopy copy;
    EXPECT_EQ(copy.report(), "");
}

struct BreakCase {
    // Becomes part of the test's name, so it must be unique in the list and use only characters
    // that are valid in an identifier.
    const char* name;
    const char* file;
    // May name an entry as "@section:itemID/rest"; "{at}" in `expected` is then its pointer.
    std::string pointer;
    json value;
    // The whole report, with the newline that ends each issue, not just a fragment of it.
    const char* expected;
};

class OneBreakTest : public ::testing::TestWithParam<BreakCase> {};

// Breaks one value and compares the full report, so a follow-on issue caused by the same break
// fails the test just as a missing one does.
TEST_P(OneBreakTest, ReportsExactlyTheBrokenSpot) {
    const BreakCase& c = GetParam();
    CatalogueCopy copy;
    std::string pointer = c.pointer;
    std::string expected = c.expected;
    // Splits the named form into section, ID and rest. "@items:EggZone1/timeToRestore" gives
    // "items", "EggZone1" and "/timeToRestore"; the rest keeps its slash so that it can be joined
    // to the entry's pointer.
    if (pointer.front() == '@') {
        const std::size_t colon = pointer.find(':');
        const std::size_t slash = pointer.find('/', colon);
        const std::string at = copy.entry(c.file, pointer.substr(1, colon - 1),
                                          pointer.substr(colon + 1, slash - colon - 1));
        pointer = at + pointer.substr(slash);
        // Replaces the four characters of "{at}". A case in the named form must have this mark in
        // its expected text, since replacing at a position that was not found throws.
        expected.replace(expected.find("{at}"), 4, at);
    }
    copy.set(c.file, pointer, c.value);
    EXPECT_EQ(copy.report(), expected);
}

// Plain indices rely on the order of entries in the shipped files, so inserting an entry before
// one of them means updating the case; the "@" form follows its entry. An issue may be reported
// away from the edited spot: PageThatBranches gives Mub3, at index 2, a second child Mub5, but the
// report points at index 3, where Mub4 claims Mub5 as well. The lambda at the end names each test
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneBreakTest,
    ::testing::Values(
        BreakCase{"UnknownCreature", "creatures.json", "/creatures/11/creatureChilds/0", "Mub999",
                  "creatures.json: /creatures/11/creatureChilds/0: unknown creature \"Mub999\"\n"},
        BreakCase{"ReferenceOfTheWrongKind", "trees.json", "/treeCreature/0/map", "Mub1",
                  "trees.json: /treeCreature/0/map: \"Mub1\" is a CreatureItem, not a map\n"},
        BreakCase{"UnknownShop", "zones.json", "/zones/0/shopCreature", "ShopNowhere",
                  "zones.json: /zones/0/shopCreature: unknown shop \"ShopNowhere\"\n"},
        BreakCase{"WrongType", "maps.json", "/maps/0/limitSlot", "16",
                  "maps.json: /maps/0/limitSlot: expected an integer, found a string\n"},
        BreakCase{"ObjectWhereAListIsDue", "maps.json", "/maps/2/childCreatures", json::object(),
                  "maps.json: /maps/2/childCreatures: expected an array, found an object\n"},
        BreakCase{"UnknownField", "zones.json", "/zones/1/factorTapp", 2,
                  "zones.json: /zones/1/factorTapp: unknown field \"factorTapp\"\n"},
        BreakCase{"NotAnAmount", "zones.json", "/zones/2/moneyToUnlock", "1.2.3K",
                  "zones.json: /zones/2/moneyToUnlock: not an amount: \"1.2.3K\"\n"},
        BreakCase{"UnknownEnumValue", "shops.json", "/shops/6/items/0/typeIncrease", "Level",
                  "shops.json: /shops/6/items/0/typeIncrease: expected one of \"LevelItem\", "
                  "\"CountBoughtItem\", found \"Level\"\n"},
        BreakCase{"UnknownZoneInIncome", "creatures.json", "/creatures/4/goldAFKReward/Zone9", "5",
                  "creatures.json: /creatures/4/goldAFKReward/Zone9: unknown zone \"Zone9\"\n"},
        BreakCase{"UnknownTerm", "creatures.json", "/creatures/0/displayNameItem/normalString",
                  "creature.Nobody.name",
                  "creatures.json: /creatures/0/displayNameItem: unknown localisation term "
                  "\"creature.Nobody.name\" (not in strings/en.json)\n"},
        BreakCase{"RestoreStepUnderASecond", "items.json", "@items:EggZone1/timeToRestore", 0.5,
                  "items.json: {at}/timeToRestore: a restore step must last at least one "
                  "second; at level 0 it is 0.500000\n"},
        BreakCase{"SpecifiedStepIsZeroAtLevelZero", "items.json",
                  "@items:EggZone2/timeToRestore/isSpecifiedUnit", true,
                  "items.json: {at}/timeToRestore: a restore step must last at least one "
                  "second; at level 0 it is 0.000000\n"},
        BreakCase{"BoosterWithoutItsParameter", "items.json", "@items:BoostDiscount1h/blackBoard",
                  json{{"time", 3600}},
                  "items.json: {at}/blackBoard: missing \"DiscountCreature\"\n"},
        BreakCase{"UnknownMachine", "items.json", "@items:Vip/machine/kind", "VipModul",
                  "items.json: {at}/machine/kind: unknown machine \"VipModul\"\n"},
        BreakCase{"IncomeFallsOnMerge", "creatures.json", "/creatures/1/goldAFKReward/Zone1", "3",
                  "creatures.json: /creatures/1/goldAFKReward/Zone1: \"Mub2\" earns less than "
                  "\"Mub1\" it is merged from\n"},
        BreakCase{"PageThatBranches", "creatures.json", "/creatures/2/creatureChilds",
                  json::array({"Mub4", "Mub5"}),
                  "creatures.json: /creatures/3/creatureChilds: \"Mub5\" already evolves from "
                  "\"Mub3\"\n"}),
    [](const ::testing::TestParamInfo<BreakCase>& param) { return param.param.name; });

TEST(BrokenCatalogueTest, MissingCreatureShopRowIsReportedAtTheShop) {
    CatalogueCopy copy;
    // Rows count from 0, so row 101 is the one for Mub102. The report points at the list, since
    // the removed row no longer has a place to point at.
    copy.remove("shops.json", "/shops/0/items/101");
    EXPECT_EQ(copy.report(),
              "shops.json: /shops/0/items: the creature shop of \"Zone1\" has no row for "
              "\"Mub102\"\n");
}

TEST(BrokenCatalogueTest, CollectsEveryIssueInOneReport) {
    CatalogueCopy copy;
    // The three breaks lie in different files, so the report shows that checking goes on after a
    // file with an issue.
    copy.set("creatures.json", "/creatures/11/creatureChilds/0", "Mub999");
    copy.set("maps.json", "/maps/0/limitSlot", "16");
    copy.set("zones.json", "/zones/3/factorTap", 2.5);
    const std::string report = copy.report();
    // Searches for each issue separately, which leaves their order in the report open.
    EXPECT_NE(report.find("creatures.json: /creatures/11/creatureChilds/0: unknown creature"),
              std::string::npos);
    EXPECT_NE(report.find("maps.json: /maps/0/limitSlot: expected an integer"), std::string::npos);
    EXPECT_NE(report.find("zones.json: /zones/3/factorTap: expected an integer, found a number "
                          "with a fraction"),
              std::string::npos);
    // Each issue ends in one newline, so three newlines mean exactly these three issues and no
    // follow-on ones.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3);
}

TEST(BrokenCatalogueTest, DuplicateIDsPointAtTheFirstOne) {
    CatalogueCopy copy;
    json items = copy.read("items.json");
    // Taken as a copy of its own, because appending to the list can move its elements.
    json twin = items["items"][1];  // "Crystal"
    items["items"].push_back(twin);
    copy.write("items.json", items);
    const std::string report = copy.report();
    // The twin is already in the list here, so its index is the new size minus one. The issue is
    // placed at the later entry and names the first one in its text.
    EXPECT_EQ(report, "items.json: /items/" + std::to_string(items["items"].size() - 1) +
                          ": duplicate ID \"Crystal\" (first given in items.json at /items/1)\n");
}

// One whole file replaced by `text`, for damage that cannot be made by setting a single value.
struct FileCase {
    const char* name;
    const char* file;
    const char* text;
    // Only the beginning is compared, so the wording that a JSON parser adds after the position is
    // left open.
    const char* expectedStart;
};

class BrokenFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(BrokenFileTest, ReportsTheFileAndLoadsNothing) {
    const FileCase& c = GetParam();
    CatalogueCopy copy;
    copy.writeText(c.file, c.text);
    const std::string report = copy.report();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the report begins with the expected text.
    EXPECT_EQ(report.rfind(c.expectedStart, 0), 0u) << report;
    // Loading has to refuse the same input that the report complains about, and it signals this
    // with a null database.
    EXPECT_EQ(loadCatalogue(copy.catalogue()).database, nullptr);
}

// Lines and columns count from 1. In MalformedJson the second line has two spaces, the brace, the
// key and the value, with the first comma in column 22, so the stray comma is in column 23. The
// include cases cover a wrong type, a path that leaves the catalogue folder and a name with no
// file behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFileTest,
    ::testing::Values(
        FileCase{"MalformedJson", "maps.json", "{\"maps\": [\n  {\"itemID\": \"Map1_1\",, }\n]}",
                 "maps.json: malformed JSON at line 2, column 23: "},
        FileCase{"TruncatedJson", "zones.json", "{\"zones\": [", "zones.json: malformed JSON at "},
        FileCase{"EmptyFile", "trees.json", "", "trees.json: malformed JSON at line 1, column 1"},
        FileCase{"NotAnObject", "missions.json", "[1, 2]",
                 "missions.json: expected an object, found an array\n"},
        FileCase{"UnknownSection", "rewards.json", "{\"wheel\": []}",
                 "rewards.json: /wheel: unknown field \"wheel\"\n"},
        FileCase{"IncludeNotAList", "catalogue.json", "{\"include\": \"zones.json\"}",
                 "catalogue.json: /include: expected an array, found a string\n"},
        FileCase{"IncludeLeavesTheFolder", "catalogue.json",
                 "{\"include\": [\"../strings/en.json\"]}",
                 "catalogue.json: /include/0: not a file of the catalogue folder: "
                 "\"../strings/en.json\"\n"},
        FileCase{"IncludedFileMissing", "catalogue.json", "{\"include\": [\"nothere.json\"]}",
                 "nothere.json: cannot read the file\n"}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return param.param.name; });

TEST(BrokenCatalogueTest, ALoopInTheTreeIsRefusedEvenWithoutTheDesignRules) {
    // A loop would send initialisation round forever; a small catalogue without the game's
    // design rules must still be refused.
    mubtest::TempDir dir;
    dir.write("strings/en.json", "{}");
    // Here Mub2 is a child of both Mub1 and Mub3, so the loop from Mub2 to Mub3 and back already
    // breaks the rule that a creature evolves from one other only.
    dir.write("catalogue/catalogue.json", R"({"creatures": [
        {"itemID": "Mub1", "creatureChilds": ["Mub2"]},
        {"itemID": "Mub2", "creatureChilds": ["Mub3"]},
        {"itemID": "Mub3", "creatureChilds": ["Mub2"]},
        {"itemID": "Mub7", "creatureChilds": ["Mub8"]},
        {"itemID": "Mub8", "creatureChilds": ["Mub7"]}]})");
    CatalogueLoadOptions options;
    // Leaves the structural checks to refuse the catalogue by themselves, since a catalogue this
    // small is not meant to meet the design rules.
    options.checkDesignRules = false;
    const CatalogueLoadResult result = loadCatalogue(dir.path() / "catalogue", options);
    EXPECT_EQ(result.database, nullptr);
    EXPECT_NE(result.report.text().find("already evolves from"), std::string::npos)
        << result.report.text();

    // Mub7 and Mub8 each have exactly one parent, so the single-parent check finds nothing wrong.
    // The pair is also cut off from Mub1, so a walk that starts at creatures without a parent
    // would not meet it; the loop needs a check of its own.
    dir.write("catalogue/catalogue.json", R"({"creatures": [
        {"itemID": "Mub1"},
        {"itemID": "Mub7", "creatureChilds": ["Mub8"]},
        {"itemID": "Mub8", "creatureChilds": ["Mub7"]}]})");
    const CatalogueLoadResult loop = loadCatalogue(dir.path() / "catalogue", options);
    EXPECT_EQ(loop.database, nullptr);
    EXPECT_NE(loop.report.text().find("the evolution tree loops through"), std::string::npos)
        << loop.report.text();
}

TEST(BrokenCatalogueTest, ASmallSoundCatalogueLoadsWithoutTheDesignRules) {
    mubtest::TempDir dir;
    dir.write("strings/en.json", R"({"name.Coin": "Coins"})");
    dir.write("catalogue/catalogue.json", R"({
        "items": [{"itemID": "Coin", "displayNameItem": {"normalString": "name.Coin",
                                                          "isLocalized": true}}],
        "creatures": [{"itemID": "Mub1", "creatureChilds": ["Mub2"]}, {"itemID": "Mub2"}],
        "maps": [{"itemID": "Map1_1", "childCreatures": ["Mub1", "Mub2"], "limitSlot": 12}]})");
    CatalogueLoadOptions options;
    options.checkDesignRules = false;
    CatalogueLoadResult result = loadCatalogue(dir.path() / "catalogue", options);
    // Asserted before the database is used, with the report as the message, so a refusal shows its
    // reasons instead of a null access.
    ASSERT_NE(result.database, nullptr) << result.report.text();
    // Run before the checks below, which read values worked out from the links between entries,
    // not given in the JSON.
    result.database->onInit();
    // Mub2 is one step after Mub1 in the chain, and its page is the map that lists it among its
    // `childCreatures`.
    EXPECT_EQ(result.database->getCreature("Mub2")->RankChild, 1);
    EXPECT_EQ(result.database->getCreature("Mub2")->parentMap->limitSlot, 12);
    // The loaded name is still the term's key, not the text "Coins" that the strings file holds
    // for it.
    EXPECT_EQ(result.database->getItemInventory("Coin")->displayNameItem.normalString, "name.Coin");
    // The entry gives no category, so this is the value that a plain item gets by default.
    EXPECT_EQ(result.database->getItemInventory("Coin")->categoryItem, CategoryItem::COMMON);
}

TEST(BrokenCatalogueTest, AMissingFolderIsReportedNotThrown) {
    mubtest::TempDir dir;
    const CatalogueLoadResult result = loadCatalogue(dir.path() / "nowhere");
    EXPECT_EQ(result.database, nullptr);
    // Exactly one issue: a missing folder does not add complaints about everything that should
    // have been in it. The size is asserted before the first issue is read.
    ASSERT_EQ(result.report.size(), 1u);
    EXPECT_EQ(result.report.issues()[0].message, "cannot read the file");
}

}  // namespace
}  // namespace Mub
