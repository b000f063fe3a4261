/*
 * Converts the saved moment to and from its JSON object.
 */
#include "timers/TimeModule.hpp"

#include "data/player/SavedJson.hpp"

namespace Mub {

void to_json(nlohmann::json& j, const TimeModule& module) {
    j = {{"time", module.time}};
}

void from_json(const nlohmann::json& j, TimeModule& module) {
    // Reset first, so a reused module keeps no old time when reading stops early.
    module = TimeModule{};
    if (!SavedJson::expectObject(j, "TimeModule")) return;
    SavedJson::read(j, "time", module.time, "TimeModule");
}

}  // namespace Mub
