#pragma once

// ObjectToCheckInfo is one unlock condition of a HUD object: the object is shown once the
// chosen zone's unlocked chain has reached creature `goalMub` ("Mub" and its number). In
// "Zone1" (where the player learns the game) every condition applies; elsewhere only those
// marked forAllZone, the others always show their object.
//
// A plain record: it holds the object weakly and reads the chosen zone and its progress from
// the game manager when checked. Creature numbers are read as decimal integers; an ID that
// does not read as one counts as the goal not reached (and is logged), never as a crash.

#include <optional>
#include <string>

#include "data/catalogue/ShopItemInfo.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class SceneObject;
}

namespace Mub {

class ObjectToCheckInfo {
  public:
    // The object to show or hide.
    engine::Ref<engine::SceneObject> checkObject;
    // The kind of condition; its name is the reason key given to the HUD's show/hide rule.
    ConditionType typeCondition = ConditionType::MUB_UNLOCK;
    // "Mub" followed by the number of the creature that must have been unlocked.
    std::string goalMub;
    // Apply the condition in every zone, not only in "Zone1".
    bool forAllZone = false;

    // Shows or hides checkObject through the HUD's show/hide rule, by the condition in the
    // chosen zone (see the class comment). Does nothing without an object.
    void checkCondition() const;
    // Tells whether the chosen zone's unlocked chain has reached goalMub, whatever the zone;
    // false when the zone has no record or nothing unlocked.
    bool checkBoolCondition() const;

    // Returns the reason key of a condition kind ("MUB_UNLOCK").
    static std::string conditionName(ConditionType type);
    // Returns the number of a creature ID with every "Mub" taken out, or none when the rest
    // is not a decimal integer.
    static std::optional<long long> creatureNumber(const std::string& id);

  private:
    // Tells whether the record of `zone` has reached goalMub.
    bool goalReached(const std::string& zone) const;
};

}  // namespace Mub
