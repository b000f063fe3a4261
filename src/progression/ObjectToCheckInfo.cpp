/*
 * Turns a zone's progress into a yes or no and passes it to the HUD's show/hide rule. Both checks
 * rest on goalReached, which compares the numbers inside two creature IDs; checkCondition adds the
 * exemption for zones where the condition does not apply.
 */
#include "progression/ObjectToCheckInfo.hpp"

#include <charconv>

#include "core/GameManager.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "progression/ActiveObjectReasons.hpp"

namespace Mub {

namespace {

// The zone where every condition applies.
constexpr const char* kFirstZone = "Zone1";

}  // namespace

std::string ObjectToCheckInfo::conditionName(ConditionType type) {
    switch (type) {
        case ConditionType::MUB_UNLOCK:
            return "MUB_UNLOCK";
    }
    // Reached only by a value outside the enumeration.
    return "MUB_UNLOCK";
}

std::optional<long long> ObjectToCheckInfo::creatureNumber(const std::string& id) {
    std::string digits = id;
    // Each search starts again from the front, so a "Mub" formed by an erase goes too: "MuMubb12"
    // becomes "Mub12", then "12".
    for (std::size_t at = digits.find("Mub"); at != std::string::npos; at = digits.find("Mub")) {
        digits.erase(at, 3);
    }
    long long value = 0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole rest must be a number: "12a" stops early, and a value too large for long long sets
    // the error.
    if (digits.empty() || error != std::errc() || end != last) return std::nullopt;
    return value;
}

bool ObjectToCheckInfo::goalReached(const std::string& zone) const {
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr) return false;
    const ZoneInfoSaved* record = manager->Database().getZoneInfo(zone);
    if (record == nullptr || record->CurentUnlock().empty()) return false;
    const auto current = creatureNumber(record->CurentUnlock());
    const auto goal = creatureNumber(goalMub);
    if (!current || !goal) {
        engine::log().warn("unlock condition cannot compare {} with goal {}",
                           record->CurentUnlock(), goalMub);
        return false;
    }
    // Compared as numbers, since as text "Mub10" would sort before "Mub9".
    return *current >= *goal;
}

bool ObjectToCheckInfo::checkBoolCondition() const {
    return goalReached(GameManager::chosenZoneOrEmpty());
}

void ObjectToCheckInfo::checkCondition() const {
    engine::SceneObject* object = checkObject.get();
    if (object == nullptr) return;
    const std::string zone = GameManager::chosenZoneOrEmpty();
    // An exempt zone passes true rather than skipping the call, so the rule still hears that this
    // reason no longer hides the object.
    const bool met = (zone == kFirstZone || forAllZone) ? goalReached(zone) : true;
    ActiveObjectReasons::of(object->engine())
        .ActiveObject(object, conditionName(typeCondition), met);
}

}  // namespace Mub
