/*
 * Turns missions into timers and back, and turns their reward packages into things the player
 * owns. A mission's item ID is carried inside its timer's ID, so the running mission can be found
 * again from the saved timers alone. Rewards go through two separate steps: drawRewards opens the
 * packages into lines, and payReward later pays one such line without drawing again. Creature
 * lines branch on whether the creature has further forms and whether its page is occupied.
 */
#include "missions/MissionRules.hpp"

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/GameEvents.hpp"
#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/CategoryItem.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/IExtractItem.hpp"
#include "data/catalogue/ItemMissionObject.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "engine/log/Log.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"

namespace Mub {

namespace {

// Announces one creature gained without the player's hand. The event carries a bare pointer, so
// `record` must live until TriggerEvent returns.
void raiseAdded(CreatureInstanceSaved* record, const std::string& zone) {
    AddCreatureEvent event;
    event.creature = record;
    event.zoneid = zone;
    event.manualByHand = false;
    event.change = 1;
    KepaEngine::Tools::KpEventManager::TriggerEvent(event);
}

// The page of the chosen zone `creature` lives on, or none (logged).
MapInstanceSaved* pageOf(GameManager& game, const CreatureItem& creature) {
    const std::string zone = game.ZoneChoosed();
    ZoneInstanceSaved* zoneRecord = game.Database().worldData.getZone(zone);
    // A missing zone record, a creature without a parent map and a page absent from the zone all
    // end as null here, and share the one log line below.
    MapInstanceSaved* page = zoneRecord != nullptr && creature.parentMap != nullptr
                                 ? zoneRecord->getMap(creature.parentMap->itemID)
                                 : nullptr;
    if (page == nullptr)
        engine::log().error("mission: {} has no page in {}", creature.itemID, zone);
    return page;
}

// The egg is the chosen zone's "Default" package. The new record names both the egg's item and the
// creature inside it, and belongs to `page`.
void placeInEgg(GameManager& game, const CreatureItem& creature, MapInstanceSaved& page) {
    const std::string zone = game.ZoneChoosed();
    const ZoneObject* zoneObject = GameDatabase::Instance().getZone(zone);
    const PackageInZone* egg = zoneObject != nullptr ? zoneObject->getPackage("Default") : nullptr;
    if (egg == nullptr || egg->package == nullptr) {
        engine::log().error("mission: {} has no egg to arrive in", zone);
        return;
    }
    const int id = game.GenerateID();
    // Moves the counter past the ID just taken, so the next record does not get the same one.
    game.GenerateID(id + 1);
    auto record = std::make_unique<PackageCreatureInstanceSaved>(
        std::to_string(id), egg->package->itemID, creature.itemID);
    // Set before the move below, which gives the record away and leaves this pointer null.
    record->mapParent = &page;
    game.Database().placeCreature(std::move(record), zone);
}

void raiseFinalKind(GameManager& game, const CreatureItem& creature, MapInstanceSaved& page) {
    const std::string zone = game.ZoneChoosed();
    if (page.creatures.empty()) {
        // Nobody stands there to take the level: the creature comes itself, so the reward is
        // never lost.
        const int id = game.GenerateID();
        game.GenerateID(id + 1);
        auto record = std::make_unique<CreatureInstanceSaved>(std::to_string(id), creature.itemID);
        record->mapParent = &page;
        game.Database().placeCreature(std::move(record), zone);
        return;
    }
    // Final kinds stack: the first creature of their page counts one level more.
    page.creatures.front()->level += 1;
    // The level was changed directly on the saved record, so the world file has to be marked for
    // saving here.
    GameManager::markDirty(GameManager::kWorldFile);
    // A temporary record that only describes the gain to listeners. It is never added to the page,
    // whose creature count stays the same, and it dies when this function returns.
    CreatureInstanceSaved told(std::to_string(game.GenerateID()), creature.itemID);
    told.mapParent = &page;
    raiseAdded(&told, zone);
}

}  // namespace

std::string MissionRules::timerID(const ItemMissionObject& mission) {
    return std::string(kTimerPrefix) + mission.itemID;
}

// The result points into the collection, which keeps ownership: do not use it after that timer has
// been removed.
TimeCounterInfo* MissionRules::runningTimer(const TimeCounterInfoCollection* timers) {
    if (timers == nullptr) return nullptr;
    for (const auto& timer : timers->timers()) {
        if (timer && timer->id.find(kTimerPrefix) != std::string::npos) return timer.get();
    }
    return nullptr;
}

const ItemMissionObject* MissionRules::missionOf(const TimeCounterInfo& timer) {
    const std::string prefix = kTimerPrefix;
    // substr throws when its start lies past the end, so shorter IDs leave here. "[Mission]" is 9
    // characters long, so "[Mission]abc" yields "abc".
    if (timer.id.size() < prefix.size()) return nullptr;
    const std::string id = timer.id.substr(prefix.size());
    for (const ItemMissionObject* mission : GameDatabase::Instance().missionContainer) {
        if (mission != nullptr && mission->itemID == id) return mission;
    }
    return nullptr;
}

double MissionRules::secondsLeft(const TimeCounterInfo& timer) {
    const double left = timer.destinyIfHave - timer.counterTime;
    return left > 0.0 ? left : 0.0;
}

// Reaching the target exactly counts as finished, which agrees with secondsLeft giving 0: a target
// of 3600 with 3600 counted is over, with 3599 it is not.
bool MissionRules::finished(const TimeCounterInfo& timer) {
    return timer.destinyIfHave <= timer.counterTime;
}

std::string MissionRules::timeText(double seconds) {
    // Must come before the cast, because converting NaN or infinity to an integer is undefined.
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    const auto whole = static_cast<std::int64_t>(seconds);
    // Minutes are the whole minutes modulo 60: for 7384 seconds, 7384 / 60 is 123 and 123 % 60 is
    // 3, giving "2H 3M 4S".
    return std::to_string(whole / 3600) + "H " + std::to_string(whole / 60 % 60) + "M " +
           std::to_string(whole % 60) + "S";
}

std::vector<ItemRewardInfo> MissionRules::drawRewards(const ItemMissionObject& mission) {
    std::vector<ItemRewardInfo> lines;
    for (const ItemWithQuantity& entry : mission.itemReward) {
        // The cast gives null both for an empty entry and for an item that cannot be opened, so
        // `entry.item` is non-null from here on.
        const auto* package = dynamic_cast<const IExtractItem*>(entry.item);
        if (package == nullptr) continue;
        const std::vector<ItemWithQuantity> content = package->ExtractHere(true);
        // Skipped packages leave no gap, so a line's index need not match the index of its package
        // in itemReward.
        if (content.empty() || content.front().item == nullptr) continue;
        ItemRewardInfo line;
        line.itemReward = content.front();
        if (!entry.item->icons.empty())
            line.iconOverride = entry.item->icons.front().Icon.address();
        lines.push_back(std::move(line));
    }
    return lines;
}

void MissionRules::payReward(GameManager& game, const ItemRewardInfo& line) {
    const BaseItemGame* item = line.itemReward.item;
    if (item == nullptr) return;
    const auto* creature = dynamic_cast<const CreatureItem*>(item);
    // Both tests must hold for the creature path; an item with only the category or only the type
    // is claimed like any other, with its quantity.
    if (item->categoryItem != CategoryItem::CREATURE || creature == nullptr) {
        game.claimItem(item, line.itemReward.quantity, 0.0f, 0);
        return;
    }
    MapInstanceSaved* page = pageOf(game, *creature);
    if (page == nullptr) return;
    // Having child forms is what marks a creature as able to evolve further. Neither branch reads
    // the line's quantity: one line brings one creature or one level.
    if (!creature->creatureChilds.empty()) {
        placeInEgg(game, *creature, *page);
    } else {
        raiseFinalKind(game, *creature, *page);
    }
}

}  // namespace Mub
