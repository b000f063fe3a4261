// The saved world and the progress records: what a fresh start makes, how records are found
// or made, where packages may be placed, the unlocked chain of a zone and the start-up repair.

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>

#include "DatabaseFixture.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "engine/log/Log.hpp"

namespace {

using namespace Mub;
using mubtest::Heard;

// Keeps the log lines written while it lives (debug level and up).
class LogLines {
  public:
    // The ring buffer keeps the last 256 lines, so has() misses a line once that many newer ones
    // were written. The level is set to debug because lines under the logger's level never reach a
    // sink.
    LogLines() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        level_ = engine::log().level();
        engine::log().sinks().push_back(sink_);
        engine::log().set_level(spdlog::level::debug);
    }
    ~LogLines() {
        auto& sinks = engine::log().sinks();
        // Removes just this object's sink, so two instances may live at once, as in the repair
        // test. They go in reverse order of making: the inner one puts back debug, the outer one
        // the level from before both.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        engine::log().set_level(level_);
    }
    // Tells whether a line holds `text`.
    bool has(const std::string& text) const {
        for (const std::string& line : sink_->last_formatted()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    spdlog::level::level_enum level_;
};

// This fixture leaves InitDatabase to the tests, so that they can fill the database or load
// another catalogue first. The place helper needs the zones and pages to exist, so it must come
// after InitDatabase.
class World : public mubtest::DatabaseFixture {
  protected:
    // Stands `count` instances of `kind` on their page in `zone`.
    void place(const std::string& zone, const std::string& kind, int count = 1) {
        // A failed assertion in here ends just this helper, not the calling test. Placing goes
        // through addCreature, which also records the kind and its ancestors in the zone.
        for (int i = 0; i < count; ++i) {
            auto creature = std::make_unique<CreatureInstanceSaved>(std::to_string(next_++), kind);
            ASSERT_NE(db.worldData.addCreature(std::move(creature), zone), nullptr) << kind;
        }
    }
    void discover(std::initializer_list<const char*> kinds) {
        for (const char* kind : kinds)
            db.getCreatureInfo(kind)->IsUnLock(true);
    }
    static std::vector<std::string> ids(const std::vector<const CreatureItem*>& kinds) {
        std::vector<std::string> out;
        for (const CreatureItem* kind : kinds)
            out.push_back(kind->itemID);
        return out;
    }
    std::vector<std::string> unlockedKinds() const {
        std::vector<std::string> out;
        for (const auto& info : db.creatureInfos) {
            if (info->IsUnLock()) out.push_back(info->id);
        }
        return out;
    }

    // Shared by the place calls of a test, so ids do not repeat; starting at 1000 keeps them clear
    // of the small ids written by hand.
    int next_ = 1000;
};

// Records are made for the locked Zone2 as well, and its first page is opened too: a zone's lock
// and its opened pages are separate. Both pages exist in the world of a zone, but only the one
// with a leader counts as active.
TEST_F(World, AFreshStartMakesARecordForEveryZonePageAndKind) {
    db.InitDatabase();
    const GameDatabase& catalogue = GameDatabase::Instance();

    ASSERT_EQ(db.zoneInfos.size(), 2u);
    EXPECT_TRUE(db.getZoneInfo("Zone1")->IsUnLock());
    EXPECT_FALSE(db.getZoneInfo("Zone2")->IsUnLock());
    for (const auto& info : db.zoneInfos) {
        EXPECT_EQ(info->leaderSelected,
                  (std::vector<ZoneInfoSaved::LeaderEntry>{{"Map1_1", "Mub1"}}))
            << info->Id();
        EXPECT_EQ(info->CurentUnlock(), "") << "nothing was placed yet";
        EXPECT_EQ(db.getAllMapActiveInZone(info->Id()).size(), 1u);
        EXPECT_EQ(db.getAllMapActiveInZone(info->Id())[0]->id, "Map1_1");
    }
    ASSERT_EQ(db.worldData.zones.size(), 2u);
    for (const auto& zone : db.worldData.zones) {
        ASSERT_EQ(zone->maps.size(), 2u);
        EXPECT_EQ(zone->maps[0]->id, "Map1_1");
        EXPECT_EQ(zone->maps[1]->zoneParent, zone.get());
    }
    EXPECT_EQ(db.creatureInfos.size(), catalogue.CreatureCollection.size());
    EXPECT_EQ(unlockedKinds(), std::vector<std::string>{"Mub1"});
    EXPECT_TRUE(db.timeRestore.empty());
    EXPECT_TRUE(db.timeCollection.empty());
    EXPECT_TRUE(routing().isDirty(GameDatabaseInstanced::kCreatureInfoFile));
    EXPECT_FALSE(routing().isDirty(GameDatabaseInstanced::kWorldFile))
        << "new zone and page records mark nothing";

    // A second run over a complete database adds nothing.
    db.InitDatabase();
    EXPECT_EQ(db.zoneInfos.size(), 2u);
    EXPECT_EQ(db.worldData.zones[0]->maps.size(), 2u);
    EXPECT_EQ(db.creatureInfos.size(), catalogue.CreatureCollection.size());
}

TEST_F(World, AFreshStartOnTheShippedCatalogueOpensOnlyTheFirstZoneAndKind) {
    // Loaded before InitDatabase, which makes its records from the catalogue then in place.
    loadShippedCatalogue();
    db.InitDatabase();
    const GameDatabase& catalogue = GameDatabase::Instance();
    ASSERT_EQ(db.zoneInfos.size(), catalogue.ZoneCollection.size());
    ASSERT_EQ(db.worldData.zones.size(), catalogue.ZoneCollection.size());
    for (std::size_t i = 0; i < catalogue.ZoneCollection.size(); ++i) {
        const std::string& zone = catalogue.ZoneCollection[i]->itemID;
        EXPECT_EQ(db.getZoneInfo(zone)->IsUnLock(), i == 0) << zone;
        EXPECT_EQ(db.getAllMapInZone(zone).size(), catalogue.MapCollection.size()) << zone;
        const auto active = db.getAllMapActiveInZone(zone);
        ASSERT_EQ(active.size(), 1u) << zone;
        EXPECT_EQ(active[0]->id, catalogue.MapCollection.front()->itemID) << zone;
    }
    EXPECT_EQ(db.creatureInfos.size(), catalogue.CreatureCollection.size());
    EXPECT_EQ(unlockedKinds(), std::vector<std::string>{"Mub1"});
}

// The zones and Zone1's pages are filed in reverse, next to an item and a creature the catalogue
// lacks. The start has to drop those two, sort the zones and pages and set the links, all without
// replacing the records: first and second are kept as raw pointers and compared afterwards.
TEST_F(World, StartUpDropsWhatTheCatalogueNoLongerHasAndRestoresOrderAndLinks) {
    db.inventory.push_back(std::make_unique<BaseItemGameInstanced>("Crystal", "2"));
    db.inventory.push_back(std::make_unique<BaseItemGameInstanced>("RetiredItem", "9"));
    db.inventory.push_back(std::make_unique<BaseItemGameInstanced>("Gem", "1"));
    auto zone2 = std::make_unique<ZoneInstanceSaved>("Zone2");
    auto zone1 = std::make_unique<ZoneInstanceSaved>("Zone1");
    MapInstanceSaved* second = zone1->append(std::make_unique<MapInstanceSaved>("Map1_2"));
    MapInstanceSaved* first = zone1->append(std::make_unique<MapInstanceSaved>("Map1_1"));
    first->append(std::make_unique<CreatureInstanceSaved>("1", "Mub2"));
    first->append(std::make_unique<CreatureInstanceSaved>("2", "MubGone"));
    second->append(std::make_unique<PackageCreatureInstanceSaved>("3", "EggZone1", "Mub1"));
    db.worldData.append(std::move(zone2));
    db.worldData.append(std::move(zone1));
    auto timer = std::make_shared<TimeCounterInfo>("[Restore]Energy", 100.0);
    timer->counterTime = 40.0;
    db.timeRestore.push_back(timer);

    db.InitDatabase();

    ASSERT_EQ(db.inventory.size(), 2u);
    EXPECT_EQ(db.inventory[0]->itemID, "Crystal");
    EXPECT_EQ(db.inventory[1]->itemID, "Gem");
    EXPECT_NE(db.inventory[0]->item, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"onEnable Gem", "onEnable Crystal"}))
        << "records are enabled from the last to the first";

    ASSERT_EQ(db.worldData.zones.size(), 2u);
    EXPECT_EQ(db.worldData.zones[0]->id, "Zone1");
    ZoneInstanceSaved& zone = *db.worldData.zones[0];
    EXPECT_EQ(zone.maps[0].get(), first);
    EXPECT_EQ(zone.maps[1].get(), second);
    ASSERT_EQ(first->creatures.size(), 1u) << "the kind the catalogue lost is dropped";
    EXPECT_EQ(first->creatures[0]->mapParent, first);
    EXPECT_EQ(first->zoneParent, &zone);
    EXPECT_EQ(second->creatures[0]->mapParent, second);

    // The clock stands at 0, so 40 saved seconds give a start of 0 - 40. Zeroing the count keeps
    // them from being held in two places.
    EXPECT_EQ(timer->firstTimeAdd, -40.0) << "the saved count becomes a start in the past";
    EXPECT_EQ(timer->counterTime, 0.0);
    EXPECT_TRUE(db.timeCollection.contains(timer.get()));
}

// getItem also makes a record for a common item the player lacks, so a null means the id is no
// common item, not that none is owned. Such a record holds 0, not the 1 a record has by default.
TEST_F(World, CommonRecordsAreFoundOrMadeAndOthersAreNot) {
    db.InitDatabase();
    EXPECT_EQ(db.getItem("Mub1"), nullptr) << "a creature kind";
    EXPECT_EQ(db.getItem("EggZone1"), nullptr) << "a package";
    EXPECT_EQ(db.getItem("Nothing"), nullptr) << "not in the catalogue";
    EXPECT_TRUE(db.inventory.empty());

    BaseItemGameInstanced* made = db.getItem("Coin");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->quantity, "0");
    EXPECT_TRUE(made->EmptySlot);
    EXPECT_EQ(db.inventory.size(), 1u);
    EXPECT_EQ(db.getItem("Coin"), made) << "at most one record per item";
    // Making the empty record does not mark the inventory file, so merely asking for an item does
    // not count as a change.
    EXPECT_FALSE(routing().isDirty(GameDatabaseInstanced::kInventoryFile));

    made->quantity = "4";
    // Writing quantity directly leaves EmptySlot stale; this lookup is what brings the flag in
    // line.
    EXPECT_EQ(db.getItem("Coin"), made);
    EXPECT_FALSE(made->EmptySlot) << "a record holding something is no empty slot";
}

// A creature record is built on request by counting instances in the zone, so it is not kept in
// the inventory. A kind that belongs to the zone gives a record of 0 when none stands, as EggZone1
// does, while a package of another zone, a common item or an unknown id gives none.
TEST_F(World, CreatureRecordsCountWhatStandsInTheZone) {
    db.InitDatabase();
    place("Zone1", "Mub2", 2);
    place("Zone2", "Mub2");
    const struct {
        const char* id;
        const char* zone;
        const char* quantity;  // nullptr: no record
    } cases[] = {
        {"Mub2", "Zone1", "2"},         {"Mub2", "Zone2", "1"},     {"EggZone1", "Zone1", "0"},
        {"EggZone2", "Zone1", nullptr}, {"Coin", "Zone1", nullptr}, {"Nothing", "Zone1", nullptr},
    };
    for (const auto& c : cases) {
        auto record = db.getCreatureItem(c.id, c.zone);
        if (c.quantity == nullptr) {
            EXPECT_EQ(record, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(record, nullptr) << c.id;
        EXPECT_EQ(record->quantity, c.quantity) << c.id;
        EXPECT_EQ(record->address, c.zone) << c.id;
        EXPECT_NE(record->item, nullptr) << c.id;
    }
    EXPECT_TRUE(db.inventory.empty()) << "creature records are the caller's";
    EXPECT_EQ(db.getCreatureExist("Mub2", "Zone1").size(), 2u);
    EXPECT_TRUE(db.getCreatureExist("Mub2", "Zone9").empty());
    EXPECT_EQ(db.getQuantityCreatureExist("Mub2", "Zone9"), 0);
}

// Each case meets one obstacle. A page has four slots, so four standing Mub2 leave no room. At
// level 2 the egg has no creature to hold, while level 1 still gives one. A refusal must leave the
// world, the events and, where checked, the id counter as they were.
TEST_F(World, PackagesArePlacedOnlyWhereTheyFit) {
    db.InitDatabase();
    chooseZone("Zone1");
    const struct {
        const char* name;
        const char* item;
        const char* address;
        int standing;  // Mub2 instances already on Map1_1
        int level;     // the egg's upgrade level
    } refusals[] = {
        {"empty address", "EggZone1", "", 0, 0},
        {"not a package", "Coin", "Zone1", 0, 0},
        {"a creature kind", "Mub1", "Zone1", 0, 0},
        {"full page", "EggZone1", "Zone1", 4, 0},
        {"no creature inside", "EggEmpty", "Zone1", 0, 0},
        {"no creature for the level", "EggZone1", "Zone1", 0, 2},
        {"unknown zone", "EggZone1", "Zone9", 0, 0},
    };
    for (const auto& c : refusals) {
        db = GameDatabaseInstanced{};
        db.InitDatabase();
        place("Zone1", "Mub2", c.standing);
        db.getCreatureInfo("EggZone1")->Level(c.level);
        Heard<AddCreatureEvent> heard;
        const int idBefore = routing().loadSetting("GenerateID", 0).get<int>();
        EXPECT_FALSE(db.addItem(c.item, c.address)) << c.name;
        EXPECT_TRUE(heard.events.empty()) << c.name;
        EXPECT_EQ(db.getAllCreatureInstanceInZone("Zone1").size(),
                  static_cast<std::size_t>(c.standing))
            << c.name;
        // For the unknown zone the counter is left unchecked, so a refusal there may still use up
        // an id.
        if (std::string(c.name) != "unknown zone") {
            EXPECT_EQ(routing().loadSetting("GenerateID", 0).get<int>(), idBefore) << c.name;
        }
    }
}

TEST_F(World, APlacedPackageHoldsTheCreatureOfItsLevelAndIsAnnounced) {
    db.InitDatabase();
    // The stored number is the next free id: the egg takes 41 and 42 is stored for the one after.
    routing().saveSetting("GenerateID", 41);
    db.getCreatureInfo("EggZone1")->Level(1);
    Heard<AddCreatureEvent> heard;

    ASSERT_TRUE(db.addItem("EggZone1", "Zone1"));

    const auto standing = db.getAllCreatureInstanceInAdress("Zone1", "Map1_1");
    ASSERT_EQ(standing.size(), 1u);
    const auto* egg = dynamic_cast<const PackageCreatureInstanceSaved*>(standing[0]);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->id, "EggZone1");
    EXPECT_EQ(egg->creature, "Mub2") << "creatureExtra[level 1]";
    EXPECT_EQ(egg->instanceID, "41");
    EXPECT_EQ(routing().loadSetting("GenerateID", 0), 42);
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0].creature, standing[0]);
    EXPECT_EQ(heard.events[0].zoneid, "Zone1");
    EXPECT_EQ(heard.events[0].change, 1);
    EXPECT_FALSE(heard.events[0].manualByHand);
    EXPECT_TRUE(routing().isDirty(GameDatabaseInstanced::kWorldFile));
}

// Raising the record from 0 to 10 asks for ten eggs, and the fifth finds the page full. The record
// belongs to the caller and not to the inventory, which is why no inventory event is expected.
TEST_F(World, RaisingAPackageRecordLaysOnePackagePerUnitUntilThePageIsFull) {
    db.InitDatabase();
    Heard<AddCreatureEvent> added;
    Heard<GameDatabaseInventoryEvent> inventory;
    auto eggs = db.getCreatureItem("EggZone1", "Zone1");
    ASSERT_NE(eggs, nullptr);
    eggs->setQuantity("10", true);
    EXPECT_EQ(added.events.size(), 4u) << "the page has four slots";
    EXPECT_EQ(db.getQuantityCreatureExist("EggZone1", "Zone1"), 4);
    EXPECT_TRUE(inventory.events.empty());

    // Raising a creature kind's record places nothing: only packages are placed.
    auto kind = db.getCreatureItem("Mub3", "Zone2");
    kind->setQuantity("2", true);
    EXPECT_EQ(db.getQuantityCreatureExist("Mub3", "Zone2"), 0);
}

// addCreature marks the world file before it looks for a page, so a failed call marks it as well.
// A page already set in mapParent is taken as it is, but the zone must still exist. On success the
// zone's list gains the kind and then its ancestors, back to the first one.
TEST_F(World, PlacingACreatureRecordsItAndItsAncestorsInTheZone) {
    db.InitDatabase();
    routing().clearDirty();
    MapInstanceSaved* page = db.worldData.getZone("Zone1")->getMap("Map1_1");

    // Unknown kind: no page to stand on.
    EXPECT_EQ(
        db.worldData.addCreature(std::make_unique<CreatureInstanceSaved>("1", "MubX"), "Zone1"),
        nullptr);
    EXPECT_TRUE(routing().isDirty(GameDatabaseInstanced::kWorldFile)) << "marked before looking";
    EXPECT_TRUE(db.getAllCreatureInstanceInZone("Zone1").empty());

    // Already linked, but the zone does not exist.
    auto linked = std::make_unique<CreatureInstanceSaved>("2", "Mub3");
    linked->mapParent = page;
    EXPECT_EQ(db.worldData.addCreature(std::move(linked), "Zone9"), nullptr);

    // Already linked to its page: still recorded with its ancestors.
    routing().clearDirty();
    auto carried = std::make_unique<CreatureInstanceSaved>("3", "Mub3");
    carried->mapParent = page;
    EXPECT_EQ(db.worldData.addCreature(std::move(carried), "Zone1"), page);
    EXPECT_EQ(db.getZoneInfo("Zone1")->creatureAdded,
              (std::vector<std::string>{"Mub3", "Mub2", "Mub1"}));
    EXPECT_TRUE(routing().isDirty(GameDatabaseInstanced::kCreatureInfoFile));
    EXPECT_EQ(page->creatures.back()->mapParent, page);

    // The same kind again adds no ID twice.
    place("Zone1", "Mub2");
    // Mub2 was already entered as an ancestor of Mub3, so the count stays at three.
    EXPECT_EQ(db.getZoneInfo("Zone1")->creatureAdded.size(), 3u);

    // Taking an instance off hands it back unlinked.
    CreatureInstanceSaved* standing = page->creatures.front().get();
    auto taken = page->removeCreature(standing);
    EXPECT_EQ(taken.get(), standing);
    EXPECT_EQ(taken->mapParent, nullptr);
    EXPECT_EQ(page->removeCreature(standing), nullptr);
}

// The chain runs from the leader of the first page onwards and ends at the first kind that lacks
// either mark. In the gap case Mub2 has neither, so Mub3 and Mub4 do not count although both are
// discovered and placed. A stop in one era also ends the chain for the next.
TEST_F(World, TheUnlockedChainStopsAtTheFirstKindNotBothDiscoveredAndPlaced) {
    struct Case {
        const char* name;
        std::vector<ZoneInfoSaved::LeaderEntry> leaders;
        std::vector<const char*> discovered;
        std::vector<const char*> placed;
        std::vector<std::string> chain;
    };
    const Case cases[] = {
        {"no page opened", {}, {"Mub1"}, {"Mub1"}, {}},
        {"nothing placed", {{"Map1_1", "Mub1"}}, {"Mub1"}, {}, {}},
        {"the first", {{"Map1_1", "Mub1"}}, {"Mub1"}, {"Mub1"}, {"Mub1"}},
        {"a gap stops it",
         {{"Map1_1", "Mub1"}},
         {"Mub1", "Mub3", "Mub4"},
         {"Mub1", "Mub3", "Mub4"},
         {"Mub1"}},
        {"placed but not discovered", {{"Map1_1", "Mub1"}}, {"Mub1"}, {"Mub1", "Mub2"}, {"Mub1"}},
        {"across two eras",
         {{"Map1_1", "Mub1"}, {"Map1_2", "Mub7"}},
         {"Mub1", "Mub2", "Mub3", "Mub4", "Mub5", "Mub6", "Mub7", "Mub8"},
         {"Mub1", "Mub2", "Mub3", "Mub4", "Mub5", "Mub6", "Mub7", "Mub8"},
         {"Mub1", "Mub2", "Mub3", "Mub4", "Mub5", "Mub6", "Mub7", "Mub8"}},
        {"a gap in the first era ends the second too",
         {{"Map1_1", "Mub1"}, {"Map1_2", "Mub7"}},
         {"Mub1", "Mub7", "Mub8"},
         {"Mub1", "Mub7", "Mub8"},
         {"Mub1"}},
        {"the same era twice counts once",
         {{"Map1_1", "Mub1"}, {"Map1_2", "Mub1"}},
         {"Mub1"},
         {"Mub1"},
         {"Mub1"}},
    };
    for (const Case& c : cases) {
        db = GameDatabaseInstanced{};
        db.InitDatabase();
        ZoneInfoSaved& info = *db.getZoneInfo("Zone1");
        info.leaderSelected = c.leaders;
        for (const char* kind : c.discovered)
            db.getCreatureInfo(kind)->IsUnLock(true);
        // markAdded enters this one kind alone; placing through addCreature would add the
        // ancestors too and close the gaps the cases need.
        for (const char* kind : c.placed)
            info.markAdded(kind);

        EXPECT_EQ(ids(db.getAllCreatureInfoInZone("Zone1", true)), c.chain) << c.name;
        EXPECT_EQ(ids(db.getAllCreatureInfoInZone("Zone1", false)), c.chain) << c.name;
        LogLines log;
        db.calculateCurrentUnlock("Zone1");
        const std::string last = c.chain.empty() ? "" : c.chain.back();
        EXPECT_EQ(info.CurentUnlock(), last) << c.name;
        EXPECT_TRUE(log.has("check curent unlock-" + last + "-Zone1")) << c.name;
    }
}

// Instances are grouped by page and keep their placing order within it: Mub1 comes after Mub2 but
// before Mub8, which stands on the second page.
TEST_F(World, PageQueriesAnswerByTheEraChosenForThePage) {
    db.InitDatabase();
    place("Zone1", "Mub2");
    place("Zone1", "Mub8");
    place("Zone1", "Mub1");
    std::vector<std::string> order;
    for (const CreatureInstanceSaved* creature : db.getAllCreatureInstanceInZone("Zone1")) {
        order.push_back(creature->id);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Mub2", "Mub1", "Mub8"})) << "page by page";
    EXPECT_TRUE(db.getAllCreatureInstanceInAdress("Zone1", "Map9").empty());

    // Mub8 stands on Map1_2, yet without a leader the page has no era to list kinds from.
    EXPECT_TRUE(db.getAllInfoCreatureInAddress("Zone1", "Map1_2").empty()) << "not opened";
    const auto infos = db.getAllInfoCreatureInAddress("Zone1", "Map1_1");
    ASSERT_EQ(infos.size(), 6u);
    EXPECT_EQ(infos[0]->id, "Mub1");
    EXPECT_EQ(infos[5]->id, "Mub6");
    db.creatureInfos.erase(db.creatureInfos.begin() + 1);  // Mub2's record
    // A lost record leaves a null in its place, so positions still match the kinds and callers
    // must test each entry.
    EXPECT_EQ(db.getAllInfoCreatureInAddress("Zone1", "Map1_1")[1], nullptr);
}

TEST_F(World, TheStartUpRepairUnlocksWhatTheWorldShowsWasReached) {
    db.InitDatabase();
    chooseZone("Zone1");
    // Zone1 opened its second page and stands a Mub9 there; Zone2 stands a Mub3 on its first.
    db.getZoneInfo("Zone1")->addLeader("Map1_2", "Mub7");
    // Placing records the kinds and their ancestors by itself, so the loops below wipe the unlock
    // flags and lists afterwards. What is left for the repair to go by are the standing instances
    // and the opened pages.
    place("Zone1", "Mub9");
    place("Zone2", "Mub3");
    for (const auto& info : db.creatureInfos)
        info->IsUnLock(false);
    for (const auto& info : db.zoneInfos)
        info->creatureAdded.clear();
    CreatureInfoSaved& counted = *db.getCreatureInfo("Mub4");
    // Set again by hand because the start has already moved the former counter. {7, 7} in Zone1
    // makes it visible whether the move replaces or adds: {2, 3} is expected, not {9, 10}.
    counted.boughtNumberVariant = CreatureInfoSaved::Counts{2, 3};
    counted.boughtNumberVariants["Zone1"] = {7, 7};
    CreatureInfoSaved& moved = *db.getCreatureInfo("Mub5");  // moved at the first start
    moved.boughtNumberVariants.clear();
    routing().clearDirty();

    LogLines log;
    // For Zone1 the second era gets 8 - 5 = 3 kinds, Mub7 to Mub9. Mub3 stands in Zone2 but is not
    // entered for that zone, since the distance in ranks sets the number; its unlock flag comes
    // from Zone1's list.
    db.resolveConflictData();

    // Zone1: the whole first era (six kinds from Mub1), and of the newest era as many kinds
    // as the highest standing rank (Mub9: 8) lies above the first era's last (Mub6: 5).
    const std::vector<std::string> zone1 = {"Mub1", "Mub2", "Mub3", "Mub4", "Mub5",
                                            "Mub6", "Mub7", "Mub8", "Mub9"};
    EXPECT_EQ(db.getZoneInfo("Zone1")->creatureAdded, zone1);
    // Zone2 has only its first page: Mub3 (rank 2) above rank 0 gives the first two.
    EXPECT_EQ(db.getZoneInfo("Zone2")->creatureAdded, (std::vector<std::string>{"Mub1", "Mub2"}));
    EXPECT_EQ(unlockedKinds(), zone1);
    EXPECT_TRUE(log.has("find Some thing conflictMub9"));
    EXPECT_FALSE(log.has("find Some thing conflictMub10"));

    EXPECT_FALSE(counted.boughtNumberVariant.has_value());
    EXPECT_EQ(counted.boughtNumberVariants.at("Zone1"), (CreatureInfoSaved::Counts{2, 3}))
        << "the former counter replaces the chosen zone's";
    EXPECT_FALSE(moved.boughtNumberVariants.contains("Zone1")) << "moved only once";
    EXPECT_TRUE(routing().isDirty(GameDatabaseInstanced::kCreatureInfoFile));

    // Run again, it finds nothing more to repair.
    LogLines again;
    // The second log is made after the first run, so the lines that run wrote are not in it.
    db.resolveConflictData();
    EXPECT_FALSE(again.has("find Some thing conflict"));
}

TEST_F(World, PurchaseCountsOfTheChosenZoneAreMadeOnFirstRead) {
    db.InitDatabase();
    chooseZone("Zone2");
    routing().clearDirty();
    CreatureInfoSaved& info = *db.getCreatureInfo("Mub1");
    // Reading the number has effects: it makes the entry for the chosen zone and marks the
    // creature file. The number is the sum of the zone's two counts, so {3, 4} gives 7.
    EXPECT_EQ(info.BoughtNumber(), 0);
    EXPECT_TRUE(info.BoughtNumberVariant().contains("Zone2"));
    EXPECT_TRUE(routing().isDirty(GameDatabaseInstanced::kCreatureInfoFile));
    info.BoughtNumberVariant()["Zone2"] = {3, 4};
    EXPECT_EQ(info.BoughtNumber(), 7);
}

}  // namespace

namespace {

TEST_F(World, AnInstanceFindsItsPageInTheChosenZone) {
    db.InitDatabase();
    chooseZone("Zone2");
    CreatureInstanceSaved known("1", "Mub8");
    // The zone is the chosen one and the page follows from the kind, so the result is Zone2's
    // Map1_2; each zone has its own page of that name, and comparing pointers tells them apart.
    // The call returns the instance itself.
    EXPECT_EQ(known.autoFindParent(), &known);
    EXPECT_EQ(known.mapParent, db.worldData.getZone("Zone2")->getMap("Map1_2"));

    CreatureInstanceSaved unknown("2", "MubX");
    unknown.mapParent = known.mapParent;
    unknown.autoFindParent();
    EXPECT_EQ(unknown.mapParent, nullptr);

    const auto* mub3 = GameDatabase::Instance().getCreature("Mub3");
    // The kind passed in decides, not the instance's own id: Mub8 is linked to the page of Mub3.
    known.autoFindParent(*mub3);
    EXPECT_EQ(known.mapParent, db.worldData.getZone("Zone2")->getMap("Map1_1"));
}

}  // namespace
