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
                if (eggRecord == nullptr || eggRecord->creature == hatches) continue;
                eggRecord->creature = hatches;
                changed = true;
            }
            if (changed) GameManager::markDirty(GameManager::kWorldFile);
        }
        if (upgrade->item != nullptr) {
            upgrade->item->updateString = [upgradeID] {
                GameManager* live = GameManager::InstanceRaw();
                const int now = live != nullptr ? live->getLevelItem(upgradeID) : 0;
                return fmt::format("{} => {}", now - 1, now);
            };
        }
    });
}

// --- limit and restore ---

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
