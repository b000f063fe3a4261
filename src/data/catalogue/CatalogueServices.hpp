#pragma once

// What the read-only catalogue needs of the running game, in one place.
//
// The catalogue is plain design data and knows nothing of the game manager, the asset system
// or the player's database. The few places where an entry's behaviour reaches out (loading a
// picture, holding the "Main" readiness state while creature art loads, an offer asking for
// the level of the item it sells, a coin package asking for the zone's income) go through
// these hooks. The game installs them once at start; tests install the ones they need.
//
// Every hook may be left unset. An unset hook answers the harmless value: an asset load
// delivers what the reference already holds (usually none) at once, readiness calls do
// nothing, levels and counts are 0, a show condition is not met, the income is "0", the
// unlocked chain is empty, a random draw gives its lower bound
// no booster runs and no machine module is made.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/catalogue/IMachineItem.hpp"

namespace engine {
class Asset;
class AssetReference;
}  // namespace engine

namespace Mub {

class CreatureItem;
class ItemBoosterObject;

struct CatalogueServices {
    using AssetCallback = std::function<void(std::shared_ptr<engine::Asset>)>;

    // Loads the asset of a reference, asynchronously, and hands it (or none) to the callback.
    std::function<void(const engine::AssetReference&, AssetCallback)> loadAsset;
    // Raise and lower a readiness state of the game manager ("Main").
    std::function<void(const std::string&)> addDirtyState;
    std::function<void(const std::string&)> removeDirtyState;
    // The player's level of an item, and how often the item was bought.
    std::function<int(const std::string& itemID)> levelOfItem;
    std::function<int(const std::string& itemID)> numberBoughtOfItem;
    // Whether the chosen zone has unlocked the creature `goalMub` ("Mub" + number).
    std::function<bool(const std::string& goalMub)> creatureGoalReached;
    // Coins per payment of all creatures of the chosen zone, plain digits.
    std::function<std::string()> totalGoldGrowthCurrentZone;
    // The chosen zone's unlocked chain of creature kinds, in evolution order.
    std::function<std::vector<const CreatureItem*>()> unlockedChainOfChosenZone;
    // A whole number drawn uniformly in [minInclusive, maxExclusive).
    std::function<int(int minInclusive, int maxExclusive)> randomRange;
    // Runs a booster item's kind once.
    std::function<void(const ItemBoosterObject&)> executeBooster;
    // Describes a booster item ("2H", "Discount"); nothing when its kind is not known.
    std::function<std::optional<std::string>(const ItemBoosterObject&)> describeBooster;
    // Makes the behaviour module described by a catalogue entry; none for an unknown kind.
    std::function<std::shared_ptr<IMachineItem>(const MachineDesign&)> makeMachine;
};

// Returns the hooks shared by the whole catalogue (one set per process).
CatalogueServices& catalogueServices();

// Returns a whole number in [minInclusive, maxExclusive) from the installed random source,
// or minInclusive when none is installed or the range is empty.
int catalogueRandom(int minInclusive, int maxExclusive);

}  // namespace Mub
