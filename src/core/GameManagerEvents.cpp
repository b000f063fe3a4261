#include <string>
#include <string_view>

#include "core/GameManager.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "economy/BigAmount.hpp"
#include "timers/TimeCounterInfo.hpp"

// The game manager's reactions to the bus: restore timers that came due, the automatic removal
// of finished timers, the world file after creature changes, restore timers of spent items.

namespace Mub {

namespace {

constexpr std::string_view kRestorePrefix = GameDatabaseInstanced::kRestorePrefix;

}  // namespace

void GameManager::OnKpEvent(TimeEvent eventType) {
    TimeCounterInfo* timer = eventType.timeInfo;
    if (timer == nullptr) return;
    if (timer->id.find(kRestorePrefix) != std::string::npos) restoreStep(*timer);
    incomeFactorsOnTime(eventType);
    // A timer without a target (-1) never finishes: boosts without end stay until their owner
    // removes them.
    if (timer->autoRemoveIfToDestiny && timer->destinyIfHave >= 0 &&
        timer->destinyIfHave <= timer->counterTime) {
        Database().removeTime(timer);
    }
}

void GameManager::restoreStep(const TimeCounterInfo& timer) {
    // Only a due timer matters; checked first, as this runs for every restore timer every frame.
    if (timer.destinyIfHave == -1 || timer.destinyIfHave > timer.counterTime) return;
    if (timer.id.size() <= kRestorePrefix.size()) return;
    const std::string address = timer.id.substr(kRestorePrefix.size());
    GameDatabaseInstanced& database = Database();
    const auto slash = address.find('/');
    if (slash == std::string::npos) {
        if (database.getItem(address) != nullptr) database.checkTimeItem(address);
        return;
    }
    // "zone/item"; a third part names nothing the game files, so it is left alone.
    if (address.find('/', slash + 1) != std::string::npos) return;
    const std::string itemID = address.substr(slash + 1);
    if (database.getCreatureItem(itemID, address.substr(0, slash)) != nullptr) {
        database.checkTimeItem(itemID);
    }
}

void GameManager::OnKpEvent(AddCreatureEvent eventType) {
    // A freed place lets the zone's egg timer go on.
    if (eventType.change < 0) Database().checkTimeItem("Egg" + eventType.zoneid);
    markDirty(kWorldFile);
}

void GameManager::OnKpEvent(GameDatabaseInventoryEvent eventType) {
    BaseItemGameInstanced* record = eventType.item;
    if (record == nullptr) return;
    // Something was spent: a restorable item starts its restore timer.
    if (BigAmount(record->changeQuantity) < 0) Database().checkTimeItem(record->itemID);
    bankOnInventory(eventType);
}

void GameManager::OnKpEvent(RemoveTimeEvent eventType) {
    incomeFactorsOnRemoveTime(eventType);
}

}  // namespace Mub
