/*
 * Holds the player's progress as plain records, answers questions about it, places creatures on
 * pages and credits items that restore over time. InitDatabase makes loaded records usable: it
 * drops null entries, adds what the catalogue has and the save lacks, then repairs the unlocks,
 * and later methods rely on that. Restoring runs from checkTimeForAll through checkTimeItem to
 * executeTime, which starts, credits or ends a timer. Timers sit both in the saved timeRestore
 * list and in timeCollection, so addTime and removeTime change the two together.
 */
#include "data/player/GameDatabaseInstanced.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/GameEvents.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/SavedJson.hpp"
#include "engine/log/Log.hpp"

namespace Mub {

namespace {

// Kinds of a tree walked in pre-order from `leader`, at most `size` of them.
std::vector<const CreatureItem*> chainFrom(const CreatureItem* leader, int size) {
    std::vector<const CreatureItem*> chain;
    // The size is tested before the cast, which would turn a negative number into a huge limit; a
    // missing leader or a size of 0 gives an empty chain.
    if (leader != nullptr && size > 0) leader->getChild(chain, static_cast<std::size_t>(size));
    return chain;
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

template <class T>
void dropNone(std::vector<T>& list) {
    std::erase_if(list, [](const T& entry) { return entry == nullptr; });
}

// getAllMapInZone returns a reference, so an unknown zone needs an empty list that outlives the
// call.
const std::vector<std::unique_ptr<MapInstanceSaved>> kNoMaps;

}  // namespace

GameDatabaseInstanced::GameDatabaseInstanced() {
    relink();
}

GameDatabaseInstanced::GameDatabaseInstanced(GameDatabaseInstanced&& other) noexcept
    : worldData(std::move(other.worldData)),
      inventory(std::move(other.inventory)),
      timeRestore(std::move(other.timeRestore)),
      zoneInfos(std::move(other.zoneInfos)),
      creatureInfos(std::move(other.creatureInfos)),
      timeCollection(std::move(other.timeCollection)) {
    // The moved records still point at the database they came from, so their links must be set to
    // this object before they are used.
    relink();
}

GameDatabaseInstanced& GameDatabaseInstanced::operator=(GameDatabaseInstanced&& other) noexcept {
    // Moving the lists onto themselves could lose their contents, so self-assignment stops here.
    if (this == &other) return *this;
    worldData = std::move(other.worldData);
    inventory = std::move(other.inventory);
    timeRestore = std::move(other.timeRestore);
    zoneInfos = std::move(other.zoneInfos);
    creatureInfos = std::move(other.creatureInfos);
    timeCollection = std::move(other.timeCollection);
    relink();
    return *this;
}

GameDatabaseInstanced::~GameDatabaseInstanced() = default;

// Points the world data and the owned items back at this object. It has to run whenever they
// change hands, and it skips null entries because it can run on lists that have not been cleaned
// yet.
void GameDatabaseInstanced::relink() {
    worldData.owner_ = this;
    for (const auto& record : inventory) {
        if (record) record->database = this;
    }
}

// --- owned items ---

BaseItemGameInstanced* GameDatabaseInstanced::getItem(const std::string& itemID) {
    const BaseItemGame* entry = GameDatabase::Instance().getItemInventory(itemID);
    // Creatures and packages are refused: they are counted from the instances that stand in a
    // zone, which getCreatureItem does.
    if (entry == nullptr || entry->categoryItem != CategoryItem::COMMON) return nullptr;
    for (const auto& record : inventory) {
        if (record && record->item != nullptr && record->item->itemID == itemID) {
            if (record->QuantityBig() > 0) record->EmptySlot = false;
            return record.get();
        }
    }
    // The first request for a known item files a record with quantity 0, so a null result means an
    // unknown ID or another category, not that the player owns none. The list holds unique_ptr, so
    // returned pointers survive its growth.
    auto made = std::make_unique<BaseItemGameInstanced>(entry->itemID, "0");
    made->item = entry;
    made->database = this;
    inventory.push_back(std::move(made));
    return inventory.back().get();
}

// Builds a throwaway record for one zone, owned by the caller and not filed in the inventory. Its
// quantity is a count taken at this moment and does not follow later changes in the world.
std::unique_ptr<BaseItemGameInstanced> GameDatabaseInstanced::getCreatureItem(
    const std::string& itemID, const std::string& zone) {
    const GameDatabase& catalogue = GameDatabase::Instance();
    const BaseItemGame* entry = catalogue.getCreature(itemID);
    // The creature catalogue is asked first; the inventory catalogue is the fallback for IDs it
    // does not hold.
    if (entry == nullptr) entry = catalogue.getItemInventory(itemID);
    if (entry == nullptr) return nullptr;
    // A variant item belongs to the zone whose ID is part of its own: for zone "Z2" an item
    // "Egg_Z2" passes and "Egg_Z1" gives none.
    if (entry->variantItem && !contains(entry->itemID, zone)) return nullptr;
    if (entry->categoryItem != CategoryItem::CREATURE &&
        entry->categoryItem != CategoryItem::PACKAGE_CREATURE) {
        return nullptr;
    }
    auto record = std::make_unique<BaseItemGameInstanced>(
        itemID, std::to_string(getQuantityCreatureExist(itemID, zone)));
    record->address = zone;
    record->item = entry;
    record->database = this;
    return record;
}

std::vector<CreatureInstanceSaved*> GameDatabaseInstanced::getCreatureExist(
    const std::string& idCreature, const std::string& zoneID) const {
    if (const ZoneInstanceSaved* zone = worldData.getZone(zoneID)) {
        return zone->GetCreaturesInZone(idCreature);
    }
    return {};
}

int GameDatabaseInstanced::getQuantityCreatureExist(const std::string& idCreature,
                                                    const std::string& zoneID) const {
    const ZoneInstanceSaved* zone = worldData.getZone(zoneID);
    return zone != nullptr ? zone->GetCreatureInZone(idCreature) : 0;
}

// Puts one package on its page in the zone `address`. The cheap checks come first and the instance
// number is taken only after they pass, so a full page or an unsuitable item does not use up a
// number.
bool GameDatabaseInstanced::addItem(const std::string& itemID, const std::string& address) {
    if (address.empty()) return false;
    const auto* package = dynamic_cast<const PackageCreatureObject*>(
        GameDatabase::Instance().getItemInventory(itemID));
    if (package == nullptr || package->categoryItem != CategoryItem::PACKAGE_CREATURE) {
        return false;
    }
    const CreatureInfoSaved* info = getCreatureInfo(itemID);
    // Without a progress record the package counts as level 0, and the level decides which
    // creature is inside.
    const int level = info != nullptr ? info->Level() : 0;
    const MapObject* page = package->parentMap;
    if (page == nullptr) return false;
    // A page is full when as many instances stand on it as it has slots, as the HUD and the
    // restore step count it.
    const auto standing = getAllCreatureInstanceInAdress(address, page->itemID);
    // With 5 slots, 4 standing instances leave room for one more and 5 refuse it. The count covers
    // all kinds on the page, not just this package.
    if (static_cast<long long>(standing.size()) >= page->limitSlot) return false;
    const CreatureItem* inside = package->creatureAtLevel(level);
    if (inside == nullptr) return false;

    auto instance = std::make_unique<PackageCreatureInstanceSaved>(
        std::to_string(links::takeGenerateID()), itemID, inside->itemID);
    // Fails only without the zone's page (a database InitDatabase has not completed).
    return placeCreature(std::move(instance), address) != nullptr;
}

CreatureInstanceSaved* GameDatabaseInstanced::placeCreature(
    std::unique_ptr<CreatureInstanceSaved> creature, const std::string& address) {
    // The raw pointer is taken before the move, since `creature` is empty afterwards and the event
    // and the caller still need the instance.
    CreatureInstanceSaved* placed = creature.get();
    // No event may point at a record that found no page: it is gone.
    if (worldData.addCreature(std::move(creature), address) == nullptr) return nullptr;
    // The event is raised only after the page has taken the instance, so a listener that looks up
    // the page finds it there.
    AddCreatureEvent event;
    event.creature = placed;
    event.zoneid = address;
    event.manualByHand = false;
    event.change = 1;
    KepaEngine::Tools::KpEventManager::TriggerEvent(event);
    return placed;
}

// --- start ---

void GameDatabaseInstanced::InitDatabase() {
    // Null entries go first, because the steps below and the timer code dereference these lists
    // without testing each entry.
    dropNone(inventory);
    dropNone(timeRestore);
    dropNone(zoneInfos);
    dropNone(creatureInfos);
    relink();

    // The collection is emptied before initRestoreTimers fills it from timeRestore, so a repeated
    // start does not keep timers of the previous state.
    timeCollection.clear();
    worldData.onInit();
    initRestoreTimers();

    // Walking backwards lets an item that refuses its start be erased without shifting the ones
    // still to be visited.
    for (std::size_t i = inventory.size(); i-- > 0;) {
        if (!inventory[i]->onInit()) {
            inventory.erase(inventory.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The order matters: the repair looks up zone and creature records that the first two steps
    // create, and the current unlock is worked out from the flags that the repair sets.
    initZones();
    initCreatureInfos();
    resolveConflictData();
    for (const auto& info : zoneInfos)
        calculateCurrentUnlock(info->Id());
    // Items are enabled last, when zones, creature records and unlocks are complete. The backward
    // index walk also stays valid if a call appends a record to the inventory.
    for (std::size_t i = inventory.size(); i-- > 0;)
        inventory[i]->onEnable();
}

void GameDatabaseInstanced::initRestoreTimers() {
    // The saved count becomes a start in the past on this run's clock, which begins at 0.
    for (const auto& timer : timeRestore) {
        // A timer saved at 90 seconds gets the start -90, so when the clock shows 10 its start
        // lies 100 seconds back. Both copies of the saved count must be taken before counterTime
        // is set to 0 below.
        timer->firstTimeAdd = -timer->counterTime;
        timer->countBeforeFirstFrame = timer->counterTime;
        timer->counterTime = 0.0;
        timeCollection.add(timer);
    }
}

// Brings the zone records and world pages up to the catalogue. It adds only what is missing, so
// saved pages keep their creatures and a catalogue that has grown fits an older save.
void GameDatabaseInstanced::initZones() {
    const GameDatabase& catalogue = GameDatabase::Instance();
    const MapObject* firstMap =
        catalogue.MapCollection.empty() ? nullptr : catalogue.MapCollection.front();
    // The first tree that belongs to the first map supplies the leader that zones without one for
    // that map receive below.
    const CreatureItem* firstLeader = nullptr;
    if (firstMap != nullptr) {
        for (const CreatureCollectionTree& tree : catalogue.treeCreature) {
            if (tree.map == firstMap) {
                firstLeader = tree.creatureLeader;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < catalogue.ZoneCollection.size(); ++i) {
        const ZoneObject* zone = catalogue.ZoneCollection[i];
        if (zone == nullptr) continue;
        ZoneInfoSaved* info = getZoneInfo(zone->itemID);
        if (info == nullptr) {
            // Only the catalogue entry at index 0 is created with true; zones added after it start
            // with false.
            info = addZoneInfo(std::make_unique<ZoneInfoSaved>(zone->itemID, i == 0));
            links::markDirty(kCreatureInfoFile);
        }
        // A page counts as active only when its map has a leader, so without this step a new zone
        // would have no active page at all.
        if (firstMap != nullptr && !info->hasLeader(firstMap->itemID)) {
            if (firstLeader != nullptr) {
                info->addLeader(firstMap->itemID, firstLeader->itemID);
            } else {
                engine::log().warn("no era leads the first map {}; zone {} opens no page",
                                   firstMap->itemID, zone->itemID);
            }
        }
        ZoneInstanceSaved* instance = worldData.getZone(zone->itemID);
        if (instance == nullptr) {
            instance = worldData.append(std::make_unique<ZoneInstanceSaved>(zone->itemID));
        }
        for (const MapObject* map : catalogue.MapCollection) {
            // A page is made for each map of the catalogue, even for maps without a leader, so
            // that placing a creature finds its page.
            if (map != nullptr && instance->getMap(map->itemID) == nullptr) {
                instance->append(std::make_unique<MapInstanceSaved>(map->itemID, instance));
            }
        }
    }
}

// Gives each catalogue kind a progress record, which the unlock repair and the frontier search
// look up by ID. Existing records are left untouched, so running it again adds nothing.
void GameDatabaseInstanced::initCreatureInfos() {
    const GameDatabase& catalogue = GameDatabase::Instance();
    for (std::size_t i = 0; i < catalogue.CreatureCollection.size(); ++i) {
        const CreatureItem* creature = catalogue.CreatureCollection[i];
        if (creature == nullptr || getCreatureInfo(creature->itemID) != nullptr) continue;
        // Only the kind at index 0 starts as discovered, and only when it has no record yet.
        creatureInfos.push_back(std::make_unique<CreatureInfoSaved>(creature->itemID, i == 0));
        links::markDirty(kCreatureInfoFile);
    }
}

// --- progress records ---

ZoneInfoSaved* GameDatabaseInstanced::getZoneInfo(const std::string& zoneID) const {
    for (const auto& info : zoneInfos) {
        if (info && info->Id() == zoneID) return info.get();
    }
    return nullptr;
}

ZoneInfoSaved* GameDatabaseInstanced::addZoneInfo(std::unique_ptr<ZoneInfoSaved> info) {
    if (!info) return nullptr;
    zoneInfos.push_back(std::move(info));
    return zoneInfos.back().get();
}

CreatureInfoSaved* GameDatabaseInstanced::getCreatureInfo(const std::string& creatureID) const {
    for (const auto& info : creatureInfos) {
        if (info && info->id == creatureID) return info.get();
    }
    return nullptr;
}

// --- world queries ---

const std::vector<std::unique_ptr<MapInstanceSaved>>& GameDatabaseInstanced::getAllMapInZone(
    const std::string& zoneID) const {
    const ZoneInstanceSaved* zone = worldData.getZone(zoneID);
    return zone != nullptr ? zone->maps : kNoMaps;
}

std::vector<MapInstanceSaved*> GameDatabaseInstanced::getAllMapActiveInZone(
    const std::string& zoneID) const {
    std::vector<MapInstanceSaved*> active;
    const ZoneInfoSaved* info = getZoneInfo(zoneID);
    if (info == nullptr) return active;
    for (const auto& map : getAllMapInZone(zoneID)) {
        // World data holds pages for all maps, so the zone's progress record decides which of them
        // the player has opened.
        if (map && info->hasLeader(map->id)) active.push_back(map.get());
    }
    return active;
}

std::vector<CreatureInstanceSaved*> GameDatabaseInstanced::getAllCreatureInstanceInZone(
    const std::string& zoneID) const {
    std::vector<CreatureInstanceSaved*> all;
    for (const auto& map : getAllMapInZone(zoneID)) {
        if (!map) continue;
        for (const auto& creature : map->creatures)
            all.push_back(creature.get());
    }
    return all;
}

std::vector<CreatureInstanceSaved*> GameDatabaseInstanced::getAllCreatureInstanceInAdress(
    const std::string& zoneID, const std::string& map) const {
    std::vector<CreatureInstanceSaved*> standing;
    const ZoneInstanceSaved* zone = worldData.getZone(zoneID);
    const MapInstanceSaved* page = zone != nullptr ? zone->getMap(map) : nullptr;
    if (page == nullptr) return standing;
    for (const auto& creature : page->creatures)
        standing.push_back(creature.get());
    return standing;
}

// Lists the progress records of the era chosen for one page, in the order of its chain. An
// unopened page or an unknown leader gives an empty list.
std::vector<CreatureInfoSaved*> GameDatabaseInstanced::getAllInfoCreatureInAddress(
    const std::string& zoneId, const std::string& map) const {
    std::vector<CreatureInfoSaved*> infos;
    const ZoneInfoSaved* zone = getZoneInfo(zoneId);
    const std::string* leader = zone != nullptr ? zone->leaderOf(map) : nullptr;
    if (leader == nullptr) return infos;
    const CreatureCollectionTree* tree = GameDatabase::Instance().getTreeByLeader(*leader);
    if (tree == nullptr) return infos;
    for (const CreatureItem* creature : chainFrom(tree->creatureLeader, tree->amountCreature)) {
        // A kind without a progress record leaves a null entry, so positions still match the
        // chain; callers have to test for it.
        infos.push_back(getCreatureInfo(creature->itemID));
    }
    return infos;
}

// Joins the chains of the zone's leaders in their stored order and stops at the first gap. If the
// fourth kind of a six-kind era is undiscovered, the result is the first three kinds, and later
// eras are not looked at.
std::vector<const CreatureItem*> GameDatabaseInstanced::getAllCreatureInfoInZone(
    const std::string& zoneID, bool /*unlockOnly*/) const {
    std::vector<const CreatureItem*> result;
    const ZoneInfoSaved* info = getZoneInfo(zoneID);
    if (info == nullptr) return result;
    const GameDatabase& catalogue = GameDatabase::Instance();
    for (const auto& [map, leader] : info->leaderSelected) {
        const CreatureCollectionTree* tree = catalogue.getTreeByLeader(leader);
        if (tree == nullptr) continue;
        for (const CreatureItem* creature : chainFrom(tree->creatureLeader, tree->amountCreature)) {
            const CreatureInfoSaved* progress = getCreatureInfo(creature->itemID);
            // The chain is a frontier: the first kind not yet both discovered and placed here
            // ends it, whatever lies behind.
            if (progress == nullptr || !progress->IsUnLock() || !info->isAdded(creature->itemID)) {
                return result;
            }
            // Chains of different leaders can share a kind; it keeps its first position, so the
            // last element stays the furthest new kind.
            if (std::find(result.begin(), result.end(), creature) == result.end()) {
                result.push_back(creature);
            }
        }
    }
    return result;
}

// Sets the zone's current unlock to the last kind of its unbroken chain. It reads the discovered
// and added flags, so it has to run after they change.
void GameDatabaseInstanced::calculateCurrentUnlock(const std::string& zone) {
    ZoneInfoSaved* info = getZoneInfo(zone);
    if (info == nullptr) return;
    const auto chain = getAllCreatureInfoInZone(zone, false);
    if (chain.empty()) {
        info->CurentUnlock("");
    } else if (info->CurentUnlock() != chain.back()->itemID) {
        info->CurentUnlock(chain.back()->itemID);
    }
    engine::log().debug("check curent unlock-{}-{}", info->CurentUnlock(), zone);
}

// Derives missing unlocks from what the world shows. In each zone the eras before the last opened
// one count as finished, and in the last one the highest-ranked creature standing there proves the
// kinds up to it. Afterwards former purchase counts are moved to the chosen zone.
void GameDatabaseInstanced::resolveConflictData() {
    const GameDatabase& catalogue = GameDatabase::Instance();
    constexpr int kEraSize = 6;
    std::vector<const CreatureItem*> toUnlock;
    for (const auto& zone : worldData.zones) {
        ZoneInfoSaved* info = getZoneInfo(zone->id);
        if (info == nullptr) continue;
        bool added = false;
        int rank = 0;
        const std::size_t opened = info->leaderSelected.size();
        for (std::size_t g = 0; g < opened; ++g) {
            const std::string leader = info->leaderSelected[g].second;
            const auto chain = chainFrom(catalogue.getCreature(leader), kEraSize);
            if (chain.empty()) continue;
            // A later era is open, so this one is taken as complete: its whole chain is unlocked
            // and its last rank becomes the base for the next era.
            if (g + 1 < opened) {
                for (const CreatureItem* creature : chain) {
                    toUnlock.push_back(creature);
                    added |= info->markAdded(creature->itemID);
                }
                rank = chain.back()->RankChild;
                continue;
            }
            const int start = rank;
            // Starting at the base rank means that creatures at or below it prove nothing for this
            // era, and an era without creatures yields no unlocks.
            int top = rank;
            for (const CreatureItem* creature : chain) {
                if (zone->GetCreatureInZone(creature->itemID) >= 1 && creature->RankChild > top) {
                    top = creature->RankChild;
                }
            }
            // The rank gained gives the number of kinds to unlock. With base rank 6 and a creature
            // of rank 8 standing here, 8 - 6 = 2, so the first two kinds of the chain are taken;
            // the clamps keep the number between 0 and the chain length.
            const auto take = std::min<std::size_t>(
                static_cast<std::size_t>(std::max(top - start, 0)), chain.size());
            for (std::size_t k = 0; k < take; ++k) {
                toUnlock.push_back(chain[k]);
                added |= info->markAdded(chain[k]->itemID);
            }
        }
        if (added) links::markDirty(kCreatureInfoFile);
        for (const CreatureItem* creature : toUnlock) {
            CreatureInfoSaved* progress = getCreatureInfo(creature->itemID);
            // Kinds already discovered are skipped, so the setter, which marks the file dirty,
            // runs only for a real repair.
            if (progress != nullptr && !progress->IsUnLock()) {
                progress->IsUnLock(true);
                engine::log().info("find Some thing conflict{}", creature->itemID);
            }
        }
    }

    const std::string chosen = links::zoneChoosed();
    for (const auto& progress : creatureInfos) {
        // The former pair is cleared once it is moved, so a second start finds nothing to move.
        // The assignment replaces counts already held under the chosen zone instead of adding to
        // them.
        if (!progress->boughtNumberVariant) continue;
        progress->boughtNumberVariants[chosen] = *progress->boughtNumberVariant;
        progress->boughtNumberVariant.reset();
        links::markDirty(kCreatureInfoFile);
    }
}

// --- restore timers ---

void GameDatabaseInstanced::checkTimeForAll() {
    const std::string zone = links::zoneChoosed();
    // A copy: a restore step may not change the catalogue, but the walk must not depend on it.
    const auto items = GameDatabase::Instance().ItemInventoryCollection;
    for (const BaseItemGame* item : items) {
        if (item == nullptr) continue;
        // Plain items are checked in any zone, variant items only while their own zone is chosen.
        if (!item->variantItem || contains(item->itemID, zone)) checkTimeItem(item->itemID);
    }
}

void GameDatabaseInstanced::checkTimeItem(const std::string& itemID) {
    const BaseItemGame* item = GameDatabase::Instance().getItemInventory(itemID);
    if (item == nullptr) return;
    const std::string zone = links::zoneChoosed();
    if (item->categoryItem == CategoryItem::COMMON) {
        // getItem files an empty record when there is none yet, so an item the player has never
        // owned can start restoring too.
        BaseItemGameInstanced* record = getItem(item->itemID);
        if (record == nullptr) return;
        // The item belongs to a zone that is not chosen. Its timer is paused rather than removed,
        // so the progress is kept until executeTime resumes it.
        if (item->variantItem && !contains(item->itemID, zone)) {
            for (const auto& timer : timeRestore) {
                if (contains(timer->id, item->itemID) && contains(timer->id, "Restore")) {
                    timer->pauseTime(true);
                    break;
                }
            }
            return;
        }
        // Common items are stored without a zone, so their timer ID has no zone part either;
        // creatures below pass their zone and get one timer per zone.
        executeTime(*record, "");
    } else if (item->categoryItem == CategoryItem::CREATURE ||
               item->categoryItem == CategoryItem::PACKAGE_CREATURE) {
        // The record lives only for this call, which is enough because executeTime keeps no
        // reference to it.
        if (auto record = getCreatureItem(itemID, zone)) executeTime(*record, zone);
    }
}

// Does one restore check for an item: it starts a timer when none runs, credits the full steps
// that have passed, and ends the timer once the cap is reached. Calling it often is harmless,
// because less than one full step changes no quantity.
void GameDatabaseInstanced::executeTime(BaseItemGameInstanced& itemExist,
                                        const std::string& adress) {
    const BaseItemGame* item = itemExist.item;
    if (item == nullptr || !item->isRestoreAble()) return;
    const BigAmount quantity = itemExist.QuantityBig();
    const int level = itemExist.CurrentLevel();
    const bool limited = item->isLimit();
    const BigAmount limitAtLevel(item->limitInInventory.getUnit(level));
    if (limited && quantity >= limitAtLevel) return;

    // The zone is followed by a slash only when there is one: zone "Z1" and item "Egg" give the
    // prefix plus "Z1/Egg", a common item the prefix plus its ID. Saved timers are found by this
    // exact text, so changing the format would orphan them.
    const std::string timerID =
        std::string(kRestorePrefix) + adress + (adress.empty() ? "" : "/") + item->itemID;
    std::shared_ptr<TimeCounterInfo> timer;
    for (const auto& saved : timeRestore) {
        if (saved->id == timerID) {
            timer = saved;
            break;
        }
    }

    BigAmount cap;
    BigAmount current;
    if (item->categoryItem == CategoryItem::CREATURE ||
        item->categoryItem == CategoryItem::PACKAGE_CREATURE) {
        const auto* kind = dynamic_cast<const CreatureItem*>(item);
        if (kind == nullptr || kind->parentMap == nullptr) return;
        // For creatures the cap is the number of slots on the page, and every kind standing there
        // uses one, so the count is of the whole page rather than of this kind.
        cap = BigAmount(kind->parentMap->limitSlot);
        current = BigAmount(static_cast<std::int64_t>(
            getAllCreatureInstanceInAdress(adress, kind->parentMap->itemID).size()));
    } else {
        cap = BigAmount(item->limitInInventory.getCurrentUnit());
        current = quantity;
    }

    bool need = true;
    // Items without a limit keep the true from above. Limited ones need restoring only while they
    // are below the cap, which for creatures means a free slot on the page.
    if (limited && quantity < limitAtLevel) need = current < cap;

    float factor = 1.0f;
    // Only IDs that contain "Egg" profit from the reduction: 0.25 gives the factor 0.75, so a
    // restore time of 120 seconds becomes 90.
    if (contains(item->itemID, "Egg")) factor = 1.0f - links::percentReduceTimeEgg();
    const float stepSeconds = item->timeToRestore.getCurrentUnit();
    const double destiny = static_cast<double>(factor) * static_cast<double>(stepSeconds);

    // The first check only starts the clock at the present moment and credits nothing; items come
    // with later checks.
    if (!timer) {
        if (!need) return;
        auto made = std::make_shared<TimeCounterInfo>(timerID, destiny);
        made->firstTimeAdd = links::counterValue();
        made->counterTime = 0.0;
        addTime(std::move(made));
        return;
    }

    timer->pauseTime(false);
    // The duration is refreshed on each check, so a changed reduction or restore time also applies
    // to a timer that is already running.
    timer->destinyIfHave = destiny;
    if (!need) {
        removeTime(timer.get());
        return;
    }
    const auto elapsed = static_cast<std::int64_t>(timer->counterTime);
    // Converting an infinite or NaN value to an integer is undefined, so such a time becomes 0
    // here and is raised to one second below.
    const std::int64_t whole =
        std::isfinite(stepSeconds) ? static_cast<std::int64_t>(stepSeconds) : 0;
    std::int64_t step = whole * BigAmount::wholePercent(factor) / 100;
    // A step under a second (a tiny restore time or a reduction near 100 %) would divide by
    // zero or credit thousands of items at once; one second is the shortest step.
    step = std::max<std::int64_t>(step, 1);
    // Integer division counts full steps only: 200 elapsed seconds with a step of 90 give 2, and
    // 80 seconds give 0, which leaves the timer running untouched.
    const std::int64_t n = elapsed / step;
    if (n <= 0) return;

    // Restart now, dropping the remainder. The count is cleared too, so a second look in the
    // same frame (before the timer service counts again) cannot credit the same steps twice.
    timer->firstTimeAdd = links::counterValue();
    timer->counterTime = 0.0;
    timer->countBeforeFirstFrame.reset();
    // With a cap of 10 and 7 present, 2 steps add 2 and the timer goes on. 3 or more steps reach
    // the cap, so exactly 3 are added and the timer ends.
    if (current + n < cap) {
        itemExist.addQuantity(BigAmount(n), true);
    } else {
        // Never below 0: restoring must not take away what the player got beyond the cap.
        BigAmount missing = cap - current;
        if (missing > 0) itemExist.addQuantity(missing, true);
        removeTime(timer.get());
    }
}

// Files a timer in both lists and returns it, or null for null. Duplicates are recognised by
// pointer, not by ID, so a caller must check for a timer with the same ID itself, as executeTime
// does.
TimeCounterInfo* GameDatabaseInstanced::addTime(std::shared_ptr<TimeCounterInfo> time) {
    if (!time) return nullptr;
    TimeCounterInfo* filed = time.get();
    if (std::find(timeRestore.begin(), timeRestore.end(), time) == timeRestore.end()) {
        timeRestore.push_back(time);
    }
    // timeRestore has its own copy of the shared pointer by now, so this last use may move it.
    timeCollection.add(std::move(time));
    links::markDirty(kTimeFile);
    return filed;
}

TimeCounterInfo& GameDatabaseInstanced::addTime(const TimeCounterInfo& time) {
    // The dereference cannot meet null, because the other overload returns null only for a null
    // argument and this one passes a new copy.
    return *addTime(std::make_shared<TimeCounterInfo>(time));
}

void GameDatabaseInstanced::removeTime(const TimeCounterInfo* time) {
    if (time == nullptr) return;
    // This shared pointer keeps the timer alive while it leaves both lists, so `time` stays valid
    // and the event at the end can still point at it.
    std::shared_ptr<TimeCounterInfo> held = timeCollection.share(time);
    const auto it = std::find_if(timeRestore.begin(), timeRestore.end(),
                                 [time](const auto& saved) { return saved.get() == time; });
    if (it != timeRestore.end()) {
        // A timer missing from the collection is still held through the saved list, so either list
        // alone is enough to remove it.
        if (!held) held = *it;
        timeRestore.erase(it);
    }
    // A timer found in neither list causes no dirty mark and no event, so removing it twice is
    // harmless.
    if (!held) return;
    timeCollection.remove(time);
    links::markDirty(kTimeFile);
    // The event comes after both removals, so listeners see the lists without the timer. The
    // pointer in it is guaranteed only during this call, as `held` may be the last owner.
    KepaEngine::Tools::KpEventManager::TriggerEvent(RemoveTimeEvent{held.get()});
}

TimeCounterInfo* GameDatabaseInstanced::getTime(const std::string& id) const {
    for (const auto& timer : timeRestore) {
        if (timer && timer->id == id) return timer.get();
    }
    return nullptr;
}

// --- saving ---

void to_json(nlohmann::json& j, const GameDatabaseInstanced& database) {
    // timeCollection is left out because InitDatabase rebuilds it from timeRestore.
    j = nlohmann::json{{"worldData", database.worldData},
                       {"inventory", database.inventory},
                       {"timeRestore", database.timeRestore},
                       {"zoneInfos", database.zoneInfos},
                       {"creatureInfos", database.creatureInfos}};
}

void from_json(const nlohmann::json& j, GameDatabaseInstanced& database) {
    constexpr std::string_view kRecord = "GameDatabaseInstanced";
    // The target is emptied first, so lists absent from the JSON do not keep old entries. A loaded
    // database still needs InitDatabase before its timers and unlocks can be used.
    database = GameDatabaseInstanced{};
    if (!SavedJson::expectObject(j, kRecord)) return;
    if (const auto it = j.find("worldData"); it != j.end()) {
        database.worldData = it->get<WorldDataInstanced>();
    }
    SavedJson::readList(j, "inventory", kRecord, database.inventory);
    SavedJson::readList(j, "timeRestore", kRecord, database.timeRestore);
    SavedJson::readList(j, "zoneInfos", kRecord, database.zoneInfos);
    SavedJson::readList(j, "creatureInfos", kRecord, database.creatureInfos);
    for (const auto& record : database.inventory)
        record->database = &database;
}

}  // namespace Mub
