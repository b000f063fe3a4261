#pragma once

// The catalogue: all design data of the game, read once at start from content/catalogue and
// read-only afterwards. It owns every entry (items, zones, maps, creature kinds, packages,
// boosters, missions), the shops, the evolution trees and the reward configurations; the
// collections below list them in play order by non-owning pointer.
//
// Contract:
//  - One catalogue per engine, reached through Instance(). The game installs it at start
//    with installFrom(), which refuses a broken catalogue and hands back the report; a
//    catalogue that could not be installed leaves an empty one, so lookups answer none. What
//    is installed while an engine is current belongs to that engine and goes with it; what is
//    installed without one is the process-wide catalogue, which an engine that has none of
//    its own reads too.
//  - Lookups are by ID, first match wins; "not found" is none, an empty list or 0.
//  - Entries are const for everybody but the loader. The few run-time fields (level
//    suppliers, upgrade texts, behaviour modules, tree links) are written through the
//    entries' own operations.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue/CatalogueReport.hpp"
#include "data/catalogue/CreatureCollectionTree.hpp"
#include "data/catalogue/ItemMagicCaseConfig.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "data/catalogue/WheelConfig.hpp"
#include "economy/UnitDefineLevel.hpp"

namespace Mub {

class BaseItemGame;
class CreatureItem;
class ItemMissionObject;
class MapObject;
class ShopDatabase;
class ZoneObject;

// An item every player must own, with the amount a new player starts with.
struct StartingItem {
    const BaseItemGame* item = nullptr;
    std::string itemID;
    std::string quantity = "0";
    int level = 0;
};

class GameDatabase {
  public:
    GameDatabase();
    ~GameDatabase();
    GameDatabase(const GameDatabase&) = delete;
    GameDatabase& operator=(const GameDatabase&) = delete;

    // Set once onInit has run.
    bool isInit = false;
    // Zones in play order; entry 0 is the first zone.
    std::vector<const ZoneObject*> ZoneCollection;
    // Maps in page order; the same maps exist in every zone.
    std::vector<const MapObject*> MapCollection;
    // Every entry that can be held or sold: common items, packages, boosters, eggs and the
    // creature kinds themselves.
    std::vector<const BaseItemGame*> ItemInventoryCollection;
    // Every creature kind (the root "Mub1" first), then the package creatures (eggs).
    std::vector<const CreatureItem*> CreatureCollection;
    // One era per (leader, map).
    std::vector<CreatureCollectionTree> treeCreature;
    std::vector<const ShopDatabase*> ShopCollection;
    std::vector<WheelConfig> wheelMainConfig;
    std::vector<ItemMagicCaseConfig> containerMagicCase;
    std::vector<ItemMagicCaseConfig> containerRewardADS;
    // Seconds away after which the treasure box is offered.
    double timeAFKShowBoxTreasure = 7200;
    std::vector<const ItemMissionObject*> missionContainer;
    // A rise of the bank item below this is collected without showing the bank box.
    double timeMinToShowBoxBank = 7200;
    ShopItemInfo packageMultiplyBonus1;
    ShopItemInfo packageMultiplyBonus2;
    ShopItemInfo startedKit;
    // Items every player must own (the game manager adds them when missing or empty).
    std::vector<StartingItem> itemADDIfNotExist;
    // Level-defined counts shared by several components, by ID.
    std::vector<const UnitDefineLevelIntVariable*> variables;

    // Returns the catalogue of the current engine, else the process-wide one; when neither
    // is installed, loads and installs the one in defaultDirectory() (an empty catalogue, with
    // the report in the log, when it is broken).
    static const GameDatabase& Instance();
    // Tells whether Instance() has a catalogue to answer without loading one.
    static bool hasInstance();
    // Loads the catalogue in `directory`, and installs it (initialised) when it is sound;
    // returns the report, empty on success. A broken catalogue installs nothing.
    static CatalogueReport installFrom(const std::filesystem::path& directory);
    // Installs `database` for the current engine (process-wide without one), running onInit
    // on it unless it already ran.
    static void setInstance(std::unique_ptr<GameDatabase> database);
    // Drops the catalogue of the current engine (the process-wide one without an engine).
    static void resetInstance();
    // Returns the folder of the shipped catalogue (content/catalogue).
    static std::filesystem::path defaultDirectory();

    // Links maps, shops and trees, numbers the evolution tree from "Mub1" and starts loading
    // every creature's default model and picture, holding the state "Main" until each load
    // completes; then sets isInit.
    void onInit();

    // Returns the first entry of ItemInventoryCollection with that ID, or none.
    const BaseItemGame* getItemInventory(std::string_view id) const;
    // Appends `item` to ItemInventoryCollection unless that very entry is already there.
    void addItemInventory(const BaseItemGame* item);
    // Returns every map: each zone has all of them.
    const std::vector<const MapObject*>& getAllMapInZone(const std::string& zoneID) const;
    // Returns the kinds of the map `mapID`, or an empty list when there is no such map.
    std::vector<const CreatureItem*> getAllCreatureInMap(const std::string& mapID) const;

    // Returns the zone, map, creature kind, shop, era or shared value with that ID, or none.
    const ZoneObject* getZone(std::string_view id) const;
    const MapObject* getMap(std::string_view id) const;
    const CreatureItem* getCreature(std::string_view id) const;
    const ShopDatabase* getShop(std::string_view nameShop) const;
    const CreatureCollectionTree* getTreeByLeader(std::string_view leaderID) const;
    const UnitDefineLevelInt* getIntVariable(std::string_view id) const;
    // Returns any entry the catalogue owns with that ID (items, zones, maps, missions...).
    const BaseItemGame* findEntry(std::string_view id) const;

    // Takes ownership of an entry; the loader and tests use it before listing the entry.
    template <class T>
    T* adopt(std::unique_ptr<T> entry) {
        T* raw = entry.get();
        entries_.push_back(std::move(entry));
        return raw;
    }
    ShopDatabase* adoptShop(std::unique_ptr<ShopDatabase> shop);
    UnitDefineLevelIntVariable* adoptVariable(std::unique_ptr<UnitDefineLevelIntVariable> value);
    // Returns every owned entry, in the order adopted.
    const std::vector<std::unique_ptr<BaseItemGame>>& entries() const { return entries_; }

  private:
    std::vector<std::unique_ptr<BaseItemGame>> entries_;
    std::vector<std::unique_ptr<ShopDatabase>> shops_;
    std::vector<std::unique_ptr<UnitDefineLevelIntVariable>> variables_;
};

}  // namespace Mub
