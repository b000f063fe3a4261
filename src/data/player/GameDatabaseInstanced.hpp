#pragma once

// The player's database: what the player owns and has reached. It owns
//  - worldData: the zones, map pages and creature instances ("WordData.es");
//  - inventory: the owned common items, at most one record per item ID ("Inventory.es");
//  - timeRestore: the running restore timers and the other saved timers ("TimeData.es3");
//  - zoneInfos, creatureInfos: the progress per zone and per kind ("CreatureInfo.es");
//  - timeCollection: the live timers the timer service counts (not saved; filled from
//    timeRestore by InitDatabase, and kept in step by addTime / removeTime).
// The game manager makes it, fills the parts from the save files and runs InitDatabase once,
// which reconciles it with the catalogue; then it restores items over time (checkTimeItem /
// executeTime) and answers the queries of the map pages, shops and dialogs.
//
// Ownership and pointers: every record is held by std::unique_ptr (timers by std::shared_ptr,
// shared with the live collection), so a pointer to a record stays valid while the record is
// in its list, whatever else is added or removed. Removing the record, replacing a whole part
// (loading a file over it) or destroying the database invalidates pointers into it. Records
// point at catalogue entries without owning them. getCreatureItem's records belong to the
// caller.
//
// Contract: lookups by ID take the first match and answer none, an empty list, 0 or false when
// nothing matches, never an error. Each operation marks the save file it changes dirty where
// the game says so (through DatabaseLinks). Main thread only.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/SavedJson.hpp"
#include "data/player/WorldDataInstanced.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"

namespace Mub {

class CreatureItem;

class GameDatabaseInstanced {
  public:
    // The save files of the parts.
    static constexpr const char* kInventoryFile = "Inventory.es";
    static constexpr const char* kWorldFile = "WordData.es";
    static constexpr const char* kCreatureInfoFile = "CreatureInfo.es";
    static constexpr const char* kTimeFile = "TimeData.es3";
    // The prefix of every restore timer's ID.
    static constexpr const char* kRestorePrefix = "[Restore]";

    // Makes an empty database: an empty world and four empty lists.
    GameDatabaseInstanced();
    GameDatabaseInstanced(const GameDatabaseInstanced&) = delete;
    GameDatabaseInstanced& operator=(const GameDatabaseInstanced&) = delete;
    // Moves every part; pointers into the parts stay valid.
    GameDatabaseInstanced(GameDatabaseInstanced&& other) noexcept;
    GameDatabaseInstanced& operator=(GameDatabaseInstanced&& other) noexcept;
    ~GameDatabaseInstanced();

    WorldDataInstanced worldData;
    std::vector<std::unique_ptr<BaseItemGameInstanced>> inventory;
    std::vector<std::shared_ptr<TimeCounterInfo>> timeRestore;
    std::vector<std::unique_ptr<ZoneInfoSaved>> zoneInfos;
    std::vector<std::unique_ptr<CreatureInfoSaved>> creatureInfos;
    // The live timers (see the class comment). Not saved.
    TimeCounterInfoCollection timeCollection;

    // --- owned items ---

    // Returns the inventory record of the common item `itemID`, appending an empty one
    // (quantity "0") when the player never had it; none for an ID the catalogue lacks or an
    // item that is not COMMON. Marks nothing.
    BaseItemGameInstanced* getItem(const std::string& itemID);
    // Returns a new record of the creature or package `itemID` in `zone` whose quantity is the
    // number standing in that zone; none for an unknown ID, another zone's item or an item of
    // another category. Not put into the inventory: it belongs to the caller.
    std::unique_ptr<BaseItemGameInstanced> getCreatureItem(const std::string& itemID,
                                                           const std::string& zone);
    // Returns the instances of the kind `idCreature` in the zone; empty when there is none.
    std::vector<CreatureInstanceSaved*> getCreatureExist(const std::string& idCreature,
                                                         const std::string& zoneID) const;
    // Returns how many instances of the kind stand in the zone; 0 for an unknown zone.
    int getQuantityCreatureExist(const std::string& idCreature, const std::string& zoneID) const;
    // Places one package `itemID` in the zone `address` on its page, holding the creature of
    // the package's upgrade level, and raises the AddCreatureEvent (+1, not by hand). Returns
    // false, placing nothing, for an empty address, an ID that is no package, a full page or a
    // level the package has no creature for.
    bool addItem(const std::string& itemID, const std::string& address);
    // Puts `creature` on its page (`mapParent`) in the zone `address` and raises the
    // AddCreatureEvent (+1, not by hand). Returns the placed record, or nullptr, raising
    // nothing and dropping the record, when the zone has no such page.
    CreatureInstanceSaved* placeCreature(std::unique_ptr<CreatureInstanceSaved> creature,
                                         const std::string& address);

    // --- start ---

    // Reconciles the database with the catalogue at start: live timers from the saved ones,
    // parent links, records for every catalogue zone, map and kind, the repair of
    // inconsistent progress, each zone's unlocked frontier, then enables every owned item.
    void InitDatabase();

    // --- progress records ---

    // Returns the progress record of the zone `zoneID`, or none.
    ZoneInfoSaved* getZoneInfo(const std::string& zoneID) const;
    // Appends a zone's progress record (none is ignored) and returns it.
    ZoneInfoSaved* addZoneInfo(std::unique_ptr<ZoneInfoSaved> info);
    // Returns the progress record of the kind `creatureID`, or none.
    CreatureInfoSaved* getCreatureInfo(const std::string& creatureID) const;

    // --- world queries ---

    // Returns the zone's live list of pages; an empty list for an unknown zone.
    const std::vector<std::unique_ptr<MapInstanceSaved>>& getAllMapInZone(
        const std::string& zoneID) const;
    // Returns the zone's opened pages (those with a leader), in page order.
    std::vector<MapInstanceSaved*> getAllMapActiveInZone(const std::string& zoneID) const;
    // Returns every instance of the zone, page by page in page order.
    std::vector<CreatureInstanceSaved*> getAllCreatureInstanceInZone(
        const std::string& zoneID) const;
    // Returns the instances on the page `map` of the zone; empty when there is no such page.
    std::vector<CreatureInstanceSaved*> getAllCreatureInstanceInAdress(
        const std::string& zoneID, const std::string& map) const;
    // Returns the progress records of the page's kinds (the era chosen for it, in tree order);
    // none where a kind has no record; empty when the page has no leader.
    std::vector<CreatureInfoSaved*> getAllInfoCreatureInAddress(const std::string& zoneId,
                                                                const std::string& map) const;
    // Returns the zone's unlocked chain: the kinds of its opened eras, in order, up to the
    // first that is not both discovered and placed in the zone. `unlockOnly` changes nothing.
    std::vector<const CreatureItem*> getAllCreatureInfoInZone(const std::string& zoneID,
                                                              bool unlockOnly) const;
    // Moves the zone's CurentUnlock to the last kind of its unlocked chain ("" when empty).
    void calculateCurrentUnlock(const std::string& zone);
    // Repairs inconsistent progress at start: kinds of earlier-opened eras, and of the newest
    // era up to the highest rank standing in the zone, become placed and discovered; former
    // purchase counters move to the chosen zone.
    void resolveConflictData();

    // --- restore timers ---

    // Runs checkTimeItem for every catalogue item that is not another zone's.
    void checkTimeForAll();
    // Starts, advances, pauses or ends the restore timer of `itemID` for the chosen zone.
    void checkTimeItem(const std::string& itemID);
    // Runs one restore step of `itemExist` in the zone `adress` ("" for a common item): makes
    // the timer when the item is below its cap, credits every completed step and removes the
    // timer once the cap is reached. Never takes anything away.
    void executeTime(BaseItemGameInstanced& itemExist, const std::string& adress);
    // Files `time` in timeRestore and the live timers, marks "TimeData.es3" dirty and returns
    // it; none (nothing done) for none. A timer already filed is not filed twice.
    TimeCounterInfo* addTime(std::shared_ptr<TimeCounterInfo> time);
    // Files a new timer copied from `time`, as above, and returns the filed one.
    TimeCounterInfo& addTime(const TimeCounterInfo& time);
    // Removes `time` from timeRestore and the live timers, marks "TimeData.es3" dirty and
    // raises a RemoveTimeEvent with it (it lives until the event is told); nothing for a
    // timer that is in neither.
    void removeTime(const TimeCounterInfo* time);
    // Returns the saved timer whose id equals `id`, or none.
    TimeCounterInfo* getTime(const std::string& id) const;

  private:
    void relink();
    void initRestoreTimers();
    void initZones();
    void initCreatureInfos();
};

// Writes the whole database (the older one-record layout): {"worldData", "inventory",
// "timeRestore", "zoneInfos", "creatureInfos"}.
void to_json(nlohmann::json& j, const GameDatabaseInstanced& database);
// Reads the whole database by the rules of SavedJson; never throws.
void from_json(const nlohmann::json& j, GameDatabaseInstanced& database);

}  // namespace Mub

template <>
struct nlohmann::adl_serializer<std::unique_ptr<Mub::ZoneInfoSaved>>
    : Mub::SavedJson::OwnedRecord<std::unique_ptr<Mub::ZoneInfoSaved>, "ZoneInfoSaved"> {};

template <>
struct nlohmann::adl_serializer<std::unique_ptr<Mub::CreatureInfoSaved>>
    : Mub::SavedJson::OwnedRecord<std::unique_ptr<Mub::CreatureInfoSaved>, "CreatureInfoSaved"> {};
