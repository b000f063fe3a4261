#pragma once

// The records the game's subsystems raise on the event bus (KpEventManager). Each is a small
// value copied into every call; pointer fields point at records owned elsewhere (the saved
// world, the player's database, the timer service), never owned here, and a receiver may
// change what they point at.

#include <functional>
#include <string>
#include <utility>

namespace Mub {

class BaseItemGameInstanced;
class Creature;
class CreatureInstanceSaved;
class TimeCounterInfo;

// What happened to an owned item.
enum class BehaviorDatabase { NEWITEM = 0, CHANGE_QUANTITY_ITEM = 1 };

// What happened to a mission.
enum class TypeEvent { ADD = 0, REMOVE = 1 };

// A creature or egg was added to (change +1) or removed from (change -1) a zone's saved world.
struct AddCreatureEvent {
    CreatureInstanceSaved* creature = nullptr;
    // The zone whose world data changed.
    std::string zoneid;
    // True for the player's own hand on a page (merge, hatching, removal); false when a reward,
    // a shop, a mission or the database itself adds the creature.
    bool manualByHand = false;
    int change = 0;
    // Called by the map page once it has made the creature's scene object; may be empty.
    std::function<void(Creature*)> onCreated;
};

// An owned item record was added or its quantity changed.
struct GameDatabaseInventoryEvent {
    GameDatabaseInventoryEvent(BehaviorDatabase pBehavior, BaseItemGameInstanced* pItem)
        : item(pItem), behavior(pBehavior) {}

    BaseItemGameInstanced* item;
    BehaviorDatabase behavior;
};

// A mission was started (ADD) or its reward claimed (REMOVE).
struct MissionEvent {
    TypeEvent type = TypeEvent::ADD;
};

// A timer's counted time just changed.
struct TimeEvent {
    TimeCounterInfo* timeInfo = nullptr;
};

// A timer was just removed from the player's database.
struct RemoveTimeEvent {
    TimeCounterInfo* timeInfo = nullptr;
};

// A merge reached a new map page: a new era begins, led by nameLeader.
struct UnlockNewEra {
    std::string nameLeader;
    std::string mapID;
};

// The player came back after long enough away to be offered the treasure box; the gameplay
// screen shows it when it is up.
struct TreasureBoxOfferEvent {
    double awaySeconds = 0.0;
};

// A named game happening, for tools and scripts; the game itself raises none.
struct KpGameEvent {
    explicit KpGameEvent(std::string newName) : EventName(std::move(newName)) {}

    std::string EventName;
};

}  // namespace Mub
