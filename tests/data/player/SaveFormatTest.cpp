// The save format of the player's records: every record survives a write and a read, the keys
// are the ones the save files have always used, and a save from outside (older, hand-edited,
// cut short) reads without a crash, keeping defaults where it is odd.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DatabaseFixture.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/SaveChecks.hpp"
#include "engine/save/SaveStore.hpp"
#include "support/TempDir.hpp"
#include "timers/TimeModule.hpp"

namespace {

using nlohmann::json;
using namespace Mub;

// Writes `value`, reads it back as T and writes that again: the two writings must agree.
template <class T>
json roundTrip(const T& value) {
    // Comparing the two JSON values spares T an equality operator, but a field that is never
    // written goes unnoticed, since both writings lack it. Tests therefore also compare the
    // returned JSON with the expected keys.
    const json first = value;
    const json second = first.get<T>();
    EXPECT_EQ(first, second);
    return first;
}

// Saved fields such as EmptySlot and boughtNumber are set away from their defaults, so a key the
// reader ignores falls back and makes the second writing differ. The whole object is compared,
// which also catches extra keys: changeQuantity and firstTimeAdd get values here just so that
// writing them would fail the test.
TEST(SaveFormat, EveryRecordKeepsItsSavedFieldsUnderTheirOwnKeys) {
    BaseItemGameInstanced item("Coin", "123456789012345678901234567890");
    item.EmptySlot = false;
    item.boughtNumber = 4;
    item.address = "Zone2";
    item.level = 3;
    item.changeQuantity = "77";  // not saved

    TimeCounterInfo timer("[Restore]Zone1/EggZone1", 75.0);
    timer.counterTime = 12.5;
    timer.changeTime = 0.25;
    timer.pause = true;
    timer.autoRemoveIfToDestiny = true;
    timer.resetOnStart = true;
    timer.firstTimeAdd = 999.0;  // not saved

    ZoneInfoSaved zone("Zone1", true);
    zone.leaderSelected = {{"Map1_1", "Mub1"}, {"Map1_2", "Mub7"}};
    zone.creatureAdded = {"Mub1", "Mub2"};

    CreatureInfoSaved creature("Mub3", true);
    // The older single counter stays at its fresh value and is written as {0, 0}; a record whose
    // counter has been moved holds no value there instead.
    creature.boughtNumberVariants["Zone1"] = {2, 5};

    MapInstanceSaved map("Map1_1");
    map.append(std::make_unique<CreatureInstanceSaved>("7", "Mub2"));
    map.append(std::make_unique<PackageCreatureInstanceSaved>("8", "EggZone1", "Mub1"));
    ZoneInstanceSaved zoneWorld("Zone1");
    // Copies the map with its creatures into the new owner, so this also runs the deep copy before
    // anything is written.
    zoneWorld.append(std::make_unique<MapInstanceSaved>(map));
    WorldDataInstanced world;
    world.append(std::make_unique<ZoneInstanceSaved>(zoneWorld));

    const struct {
        const char* record;
        json written;
        json expected;
    } cases[] = {
        {"BaseItemGameInstanced",
         roundTrip(item),
         {{"itemID", "Coin"},
          {"quantity", "123456789012345678901234567890"},
          {"EmptySlot", false},
          {"boughtNumber", 4},
          {"address", "Zone2"},
          {"level", 3}}},
        {"TimeCounterInfo",
         roundTrip(timer),
         {{"id", "[Restore]Zone1/EggZone1"},
          {"destinyIfHave", 75.0},
          {"counterTime", 12.5},
          {"changeTime", 0.25},
          {"pause", true},
          {"autoRemoveIfToDestiny", true},
          {"resetOnStart", true}}},
        {"TimeModule", roundTrip(TimeModule{1734900000.25}), {{"time", 1734900000.25}}},
        {"ZoneInfoSaved",
         roundTrip(zone),
         {{"id", "Zone1"},
          {"isUnLock", true},
          {"leaderSelected", json::array({{{"key", "Map1_1"}, {"value", "Mub1"}},
                                          {{"key", "Map1_2"}, {"value", "Mub7"}}})},
          {"creatureAdded", {"Mub1", "Mub2"}},
          {"curentUnlock", ""}}},
        {"CreatureInfoSaved",
         roundTrip(creature),
         {{"id", "Mub3"},
          {"isUnLock", true},
          {"level", 0},
          {"boughtNumberVariant", {0, 0}},
          {"boughtNumberVariants", {{"Zone1", {2, 5}}}}}},
        {"WorldDataInstanced",
         roundTrip(world),
         {{"zones",
           {{{"id", "Zone1"},
             {"maps",
              {{{"id", "Map1_1"},
                {"creatures",
                 {{{"kind", "CreatureInstanceSaved"},
                   {"instanceID", "7"},
                   {"id", "Mub2"},
                   {"level", 1}},
                  {{"kind", "PackageCreatureInstanceSaved"},
                   {"instanceID", "8"},
                   {"id", "EggZone1"},
                   {"level", 1},
                   {"creature", "Mub1"}}}}}}}}}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written, c.expected) << c.record;
}

TEST(SaveFormat, TheWholeDatabaseRoundTripsWithEveryPart) {
    GameDatabaseInstanced database;
    database.inventory.push_back(std::make_unique<BaseItemGameInstanced>("Coin", "600"));
    database.timeRestore.push_back(std::make_shared<TimeCounterInfo>("[Restore]Energy", 100.0));
    database.zoneInfos.push_back(std::make_unique<ZoneInfoSaved>("Zone1", true));
    database.creatureInfos.push_back(std::make_unique<CreatureInfoSaved>("Mub1", true));
    database.worldData.append(std::make_unique<ZoneInstanceSaved>("Zone1"));

    // A part missing from both writings would still compare equal, so the five names are looked up
    // one by one afterwards.
    const json written = roundTrip(database);
    for (const char* key :
         {"worldData", "inventory", "timeRestore", "zoneInfos", "creatureInfos"}) {
        EXPECT_TRUE(written.contains(key)) << key;
    }
    const auto copy = written.get<GameDatabaseInstanced>();
    ASSERT_EQ(copy.inventory.size(), 1u);
    EXPECT_EQ(copy.inventory[0]->quantity, "600");
    // The back pointer must name the object that ends up holding the records, not a temporary the
    // value passed through on its way out of get.
    EXPECT_EQ(copy.inventory[0]->database, &copy) << "a read record knows its database";
}

// A known kind decides the type. Without one, or with an unknown one such as Shiny, a creature
// member makes it a package. The order matters in the last case: the kind says plain creature, so
// the stray creature member is ignored.
TEST(SaveFormat, APackageIsReadBackAsAPackageAlsoFromSavesWithoutTheKind) {
    const struct {
        const char* name;
        json saved;
        bool package;
    } cases[] = {
        {"written kind",
         {{"kind", "PackageCreatureInstanceSaved"}, {"id", "EggZone1"}, {"creature", "Mub2"}},
         true},
        {"older save with a creature",
         {{"instanceID", "3"}, {"id", "EggZone1"}, {"creature", "Mub2"}},
         true},
        {"older save without", {{"instanceID", "3"}, {"id", "Mub2"}}, false},
        {"unknown kind with a creature",
         {{"kind", "Shiny"}, {"id", "EggZone1"}, {"creature", "Mub2"}},
         true},
        {"creature kind wins over a stray member",
         {{"kind", "CreatureInstanceSaved"}, {"id", "Mub2"}, {"creature", "x"}},
         false},
    };
    for (const auto& c : cases) {
        // Read through a pointer to the base, since the reader has to choose the type to build;
        // reading by value could yield no package.
        const auto read = c.saved.get<std::unique_ptr<CreatureInstanceSaved>>();
        ASSERT_TRUE(read) << c.name;
        const auto* package = dynamic_cast<const PackageCreatureInstanceSaved*>(read.get());
        EXPECT_EQ(package != nullptr, c.package) << c.name;
        if (package != nullptr) {
            EXPECT_EQ(package->creature, "Mub2") << c.name;
        }
    }
}

// A value that does not fit its field is dropped alone and the field keeps its default. 1e30 and
// 99999999999 both lie beyond 2147483647, and level and boughtNumber come out as 0, neither
// wrapped nor clamped.
TEST(SaveFormat, OddValuesKeepTheDefaultsAndNeverThrow) {
    const struct {
        const char* name;
        json saved;
    } cases[] = {
        {"not an object", json::array({1, 2})},
        {"wrong types",
         {{"itemID", 5},
          {"quantity", 12.5},
          {"EmptySlot", "yes"},
          {"level", "high"},
          {"boughtNumber", 1.5},
          {"address", false}}},
        {"out of range", {{"itemID", "Coin"}, {"level", 1e30}, {"boughtNumber", 99999999999LL}}},
        {"unknown keys only", {{"colour", "red"}}},
    };
    for (const auto& c : cases) {
        // Starts with quantity 5 so that the default of 1 afterwards proves the read replaced the
        // record; after a throw it would still say 5.
        BaseItemGameInstanced read("x", "5");
        EXPECT_NO_THROW(read = c.saved.get<BaseItemGameInstanced>()) << c.name;
        EXPECT_EQ(read.quantity, "1") << c.name;
        EXPECT_TRUE(read.EmptySlot) << c.name;
        EXPECT_EQ(read.level, 0) << c.name;
        EXPECT_EQ(read.boughtNumber, 0) << c.name;
    }

    // Lists of the wrong shape are skipped element by element, not as a whole file.
    const json world = {
        {"zones",
         {{{"id", "Zone1"}, {"maps", {42, {{"id", "Map1_1"}, {"creatures", "none"}}}}}, "junk"}}};
    // The number 42 and the text junk are skipped while their neighbours stay, and a map whose
    // creatures are no list is still kept with its id. The parent link is not part of the save, so
    // reading has to set it.
    const auto read = world.get<WorldDataInstanced>();
    ASSERT_EQ(read.zones.size(), 1u);
    ASSERT_EQ(read.zones[0]->maps.size(), 1u);
    EXPECT_EQ(read.zones[0]->maps[0]->id, "Map1_1");
    EXPECT_EQ(read.zones[0]->maps[0]->zoneParent, read.zones[0].get());

    const json database = {{"inventory", "lots"},
                           {"timeRestore", {nullptr, {{"id", "t"}}}},
                           {"zoneInfos", {{{"id", "Zone1"}, {"leaderSelected", 7}}}}};
    // The null timer is skipped and the one with just an id is kept, with -1 as the destiny of a
    // timer whose save gives none. A zone with unusable leaders stays and gets an empty list.
    const auto db = database.get<GameDatabaseInstanced>();
    EXPECT_TRUE(db.inventory.empty());
    ASSERT_EQ(db.timeRestore.size(), 1u);
    EXPECT_EQ(db.timeRestore[0]->destinyIfHave, -1.0);
    ASSERT_EQ(db.zoneInfos.size(), 1u);
    EXPECT_TRUE(db.zoneInfos[0]->leaderSelected.empty());
}

// Text is turned into plain digits: 1.5K is 1.5 times 1000. Text that fails does so as a whole, so
// 12abc does not count as 12. The length is bounded too, as 20000 sevens give 0 instead of a huge
// number. Compare the wrong types above, where the fractional number 12.5 leaves the default of 1.
TEST(SaveFormat, AmountsInTheShortFormAreKeptAsDigitsAndGarbageAsNothing) {
    // Nothing is owned less than none of, and a whole number written as a number reads exactly.
    const struct {
        json saved;
        const char* kept;
    } cases[] = {{"1.5K", "1500"},
                 {"-3", "0"},
                 {"-" + std::string(300, '9'), "0"},
                 {"12abc", "0"},
                 {"", "0"},
                 {5600, "5600"},
                 {-100, "0"},
                 {std::string(20000, '7'), "0"}};
    for (const auto& c : cases) {
        const json saved = {{"itemID", "Coin"}, {"quantity", c.saved}};
        // The dump is cut to 40 characters so that a failure on the 20000-digit case stays
        // readable.
        EXPECT_EQ(saved.get<BaseItemGameInstanced>().quantity, c.kept)
            << c.saved.dump().substr(0, 40);
    }
}

TEST(SaveFormat, LeadersKeepTheOrderThePagesWereOpenedIn) {
    // The last opened page is the one the start-up repair treats as in progress, so an order
    // that came back sorted would mark a whole era as done.
    ZoneInfoSaved info("Zone1", true);
    info.leaderSelected = {{"Map1_2", "Mub7"}, {"Map1_1", "Mub1"}};
    // Map1_2 stands before Map1_1 in the record, so sorting by name on the way would show.
    const auto back = json(info).get<ZoneInfoSaved>();
    EXPECT_EQ(back.leaderSelected, info.leaderSelected);

    // A map written as an object (hand-made saves) reads too; a page listed twice keeps its first.
    const json object = {{"id", "Zone1"}, {"leaderSelected", {{"Map1_1", "Mub1"}}}};
    EXPECT_EQ(object.get<ZoneInfoSaved>().leaderOf("Map1_1") != nullptr, true);
    const json twice = {
        {"id", "Zone1"},
        {"leaderSelected",
         {{{"key", "Map1_1"}, {"value", "Mub1"}}, {{"key", "Map1_1"}, {"value", "Mub9"}}}}};
    // The later entry for Map1_1 is dropped, so Mub1 stays and Mub9 is lost; keeping both would
    // give one page two leaders.
    const auto once = twice.get<ZoneInfoSaved>();
    ASSERT_EQ(once.leaderSelected.size(), 1u);
    EXPECT_EQ(once.leaderSelected[0].second, "Mub1");
}

TEST(SaveFormat, FormerPurchaseCountsStayMovedAfterASave) {
    // A record whose former counter was moved must not carry a fresh one after a reload, or
    // the next start would overwrite the zone's counts with zeros.
    CreatureInfoSaved info("Mub1", false);
    // An empty optional marks the counter as moved and differs from {0, 0}. A new record starts
    // with {0, 0}, so the reader has to clear that value when the key is missing.
    info.boughtNumberVariant.reset();
    info.boughtNumberVariants["Zone1"] = {3, 4};
    const auto back = json(info).get<CreatureInfoSaved>();
    EXPECT_FALSE(back.boughtNumberVariant.has_value());
    EXPECT_EQ(back.boughtNumberVariants.at("Zone1"), (CreatureInfoSaved::Counts{3, 4}));

    const json withoutKey = {{"id", "Mub1"}};
    EXPECT_FALSE(withoutKey.get<CreatureInfoSaved>().boughtNumberVariant.has_value());

    const json shortCounts = {{"id", "Mub1"},
                              {"boughtNumberVariant", {9}},
                              {"boughtNumberVariants", {{"Zone1", {1, 2, 3}}}}};
    // Lists of the wrong length are fitted to two counts: {9} is padded to {9, 0} and {1, 2, 3} is
    // cut to {1, 2}.
    const auto padded = shortCounts.get<CreatureInfoSaved>();
    EXPECT_EQ(*padded.boughtNumberVariant, (CreatureInfoSaved::Counts{9, 0}));
    EXPECT_EQ(padded.boughtNumberVariants.at("Zone1"), (CreatureInfoSaved::Counts{1, 2}));
}

TEST(SaveFormat, CopiesOfTheWorldAreDeepAndLinkedToThemselves) {
    WorldDataInstanced world;
    ZoneInstanceSaved* zone = world.append(std::make_unique<ZoneInstanceSaved>("Zone1"));
    MapInstanceSaved* map = zone->append(std::make_unique<MapInstanceSaved>("Map1_1"));
    map->append(std::make_unique<PackageCreatureInstanceSaved>("1", "EggZone1", "Mub1"));

    // Owners are duplicated down to the creatures, through their real type: copying as the base
    // alone would turn the package into a plain creature. Parent pointers have to be set anew,
    // since copied ones would lead back into the source world.
    WorldDataInstanced copy = world;
    ASSERT_EQ(copy.zones.size(), 1u);
    MapInstanceSaved* copiedMap = copy.zones[0]->maps[0].get();
    EXPECT_NE(copiedMap, map);
    EXPECT_EQ(copiedMap->zoneParent, copy.zones[0].get());
    ASSERT_EQ(copiedMap->creatures.size(), 1u);
    EXPECT_EQ(copiedMap->creatures[0]->mapParent, copiedMap);
    EXPECT_NE(dynamic_cast<PackageCreatureInstanceSaved*>(copiedMap->creatures[0].get()), nullptr);

    copiedMap->creatures.clear();
    EXPECT_EQ(map->creatures.size(), 1u) << "the original keeps its instances";
}

// The older object form of a zone's leaders comes back in the order its pages were stored,
// not sorted by name: a sorted order would take the wrong page for the one in progress.
TEST(SaveFormat, LeadersOfTheOlderObjectFormKeepTheirStoredOrder) {
    mubtest::TempDir dir;
    dir.write("CreatureInfo.es",
              R"({"Data": [], "Data1": [{"id": "Zone1", "isUnLock": true,
                  "leaderSelected": {"Map1_3": "Mub9", "Map1_10": "Mub40", "Map1_1": "Mub1"}}]})");
    // The save goes through the store with its checks installed, because a plain json value keeps
    // object keys sorted by name. Sorted, the pages would run Map1_1, Map1_10, Map1_3 and the last
    // opened one would be Map1_3; as stored, it is Map1_1.
    engine::SaveStore store(dir.path());
    SaveChecks::install(store);
    ASSERT_TRUE(store.cacheFile("CreatureInfo.es"));
    const auto zones =
        store.load("Data1", "CreatureInfo.es", std::vector<std::unique_ptr<ZoneInfoSaved>>{});
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0]->leaderSelected,
              (std::vector<ZoneInfoSaved::LeaderEntry>{
                  {"Map1_3", "Mub9"}, {"Map1_10", "Mub40"}, {"Map1_1", "Mub1"}}));
}

}  // namespace
