#include "data/player/SavedJson.hpp"

#include "engine/log/Log.hpp"

namespace Mub::SavedJson {

void reportField(std::string_view record, std::string_view key, std::string_view why) {
    engine::log().warn("saved {}: \"{}\" {}", record, key, why);
}

bool expectObject(const nlohmann::json& j, std::string_view record) {
    if (j.is_object()) return true;
    if (!j.is_null()) {
        engine::log().warn("saved {} is not an object ({}); the defaults are kept", record,
                           j.type_name());
    }
    return false;
}

}  // namespace Mub::SavedJson
