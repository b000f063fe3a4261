#include "boosters/UpgradeModules.hpp"

#include <fmt/format.h>

#include "boosters/MachineSupport.hpp"
#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "economy/StringUtils.hpp"
#include "timers/TimeFormat.hpp"

namespace Mub {

namespace {

// Returns a restore step as a plain number ("30", "22.5").
std::string plainNumber(float value) {
    return fmt::format("{}", value);
}

// Tells whether `creature` is what an egg of `package` laid below `level` holds. Only those
// eggs hatch better after an upgrade: an egg bought in the creature shop holds the kind paid
// for, and a level never goes down, so neither is ever swapped for a lesser kind.
bool laidBelow(const PackageCreatureObject& package, const std::string& creature, int level) {
    for (int below = 0; below < level; ++below) {
        const CreatureItem* laid = package.creatureAtLevel(below);
        if (laid != nullptr && laid->itemID == creature) return true;
    }
    return false;
}

}  // namespace

// --- the egg's level ---

UpgradeItemLevelEgg::UpgradeItemLevelEgg(const nlohmann::json& fields)
    : egg(machines::field<std::string>(fields, "egg", "")) {}

void UpgradeItemLevelEgg::start(const BaseItemGameInstanced& itemSlot) {
    // The record may be gone by the time the game is ready: look it up again then.
    const std::string upgradeID = itemSlot.itemID;
    const std::string eggPrefix = egg;
    machines::whenMainReady([upgradeID, eggPrefix] {
        GameManager* game = GameManager::InstanceRaw();
        if (game == nullptr) return;
        GameDatabaseInstanced& database = game->Database();
        const BaseItemGameInstanced* upgrade = database.getItem(upgradeID);
        if (upgrade == nullptr) return;
        const int level = upgrade->CurrentLevel();
        const std::string zone = game->ZoneChoosed();
        const std::string eggID = eggPrefix + zone;
        if (CreatureInfoSaved* info = database.getCreatureInfo(eggID)) info->Level(level);

        const auto* package = dynamic_cast<const PackageCreatureObject*>(
            GameDatabase::Instance().getItemInventory(eggID));
        if (package != nullptr && level >= 0 &&
            static_cast<std::size_t>(level) < package->creatureExtra.size() &&
            package->creatureExtra[static_cast<std::size_t>(level)] != nullptr) {
            const std::string hatches =
                package->creatureExtra[static_cast<std::size_t>(level)]->itemID;
            bool changed = false;
            for (CreatureInstanceSaved* standing : database.getCreatureExist(eggID, zone)) {
                auto* eggRecord = dynamic_cast<PackageCreatureInstanceSaved*>(standing);
                if (eggRecord == nullptr || !laidBelow(*package, eggRecord->creature, level)) {
                    continue;
                }
                eggRecord->creature = hatches;
                changed = true;
            }
            if (changed) GameManager::markDirty(GameManager::kWorldFile);
        }
        if (upgrade->item != nullptr) {
            // Players count egg levels from 1: an upgrade at level 0 lays eggs of level 1.
            upgrade->item->updateString = [upgradeID] {
                GameManager* live = GameManager::InstanceRaw();
                const int now = live != nullptr ? live->getLevelItem(upgradeID) : 0;
                return fmt::format("{} => {}", now + 1, now + 2);
            };
        }
    });
}

// --- limit and restore ---

namespace {

// The capped item's own record decides when it is full (its restore step stops at the cap of
// the record's level, and its counter shows that cap), so it takes the upgrade's level too;
// a full bank then fills on to its new cap. Done at the end of the frame: the record may have
// to be made, and the callers of a module may be walking the inventory meanwhile.
void followLevel(const BaseItemGame& target, int level) {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr || !game->isLive()) return;
    const std::string targetID = target.itemID;
    game->actionOnEndFrame([targetID, level] {
        GameManager* live = GameManager::InstanceRaw();
        if (live == nullptr) return;
        GameDatabaseInstanced& database = live->Database();
        // A record is made only to hold a raised level: a new one starts at level 0 anyway,
        // and a start must not change the save it read.
        BaseItemGameInstanced* record = nullptr;
        for (const auto& owned : database.inventory) {
            if (owned && owned->itemID == targetID) {
                record = owned.get();
                break;
            }
        }
        if (record == nullptr && level > 0) record = database.getItem(targetID);
        if (record == nullptr || record->CurrentLevel() == level) return;
        record->CurrentLevel(level);
        GameManager::markDirty(GameManager::kInventoryFile);
        database.checkTimeItem(targetID);
    });
}

}  // namespace

UpgradeOfItem::UpgradeOfItem(const nlohmann::json& fields)
    : itemUprade(machines::field<std::string>(fields, "itemUprade", "")),
      varitantZone(machines::field<bool>(fields, "varitantZone", false)) {}

std::string UpgradeOfItem::ItemUprade() const {
    return varitantZone ? itemUprade + GameManager::chosenZoneOrEmpty() : itemUprade;
}

const BaseItemGame* UpgradeOfItem::target() const {
    return GameDatabase::Instance().getItemInventory(ItemUprade());
}

void UpgradeLimitSlot::execute(const BaseItemGameInstanced& itemSlot) {
    const BaseItemGame* entry = target();
    if (entry == nullptr || !entry->isLimit() || itemSlot.item == nullptr) return;
    const int level = itemSlot.CurrentLevel();
    entry->limitInInventory.setLevel(level);
    followLevel(*entry, level);
    const std::string text =
        KepaEngine::Tools::TimeFormat::toTimeHour(entry->limitInInventory.getUnit(level)) + " => " +
        KepaEngine::Tools::TimeFormat::toTimeHour(entry->limitInInventory.getUnit(level + 1));
    itemSlot.item->updateString = [text] { return text; };
}

void UpgradeTimeRestore::execute(const BaseItemGameInstanced& itemSlot) {
    const BaseItemGame* entry = target();
    if (entry == nullptr || !entry->isRestoreAble() || itemSlot.item == nullptr) return;
    const int level = itemSlot.CurrentLevel();
    entry->timeToRestore.setLevel(level);
    const std::string text = plainNumber(entry->timeToRestore.getUnit(level)) + " => " +
                             plainNumber(entry->timeToRestore.getUnit(level + 1));
    itemSlot.item->updateString = [text] { return text; };
}

}  // namespace Mub
