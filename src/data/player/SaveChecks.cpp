#include "data/player/SaveChecks.hpp"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <vector>

#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/SavedJson.hpp"
#include "data/player/WorldDataInstanced.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/save/SaveStore.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace Mub::SaveChecks {

namespace {

using Document = nlohmann::ordered_json;

constexpr std::string_view kSettingsFile = "MubMiscInfo.es";
// The largest count a setting may hold: a billion merges or creatures is past any play, and
// the game adds one to these counts without a check.
constexpr long long kMostSavedCount = 1LL << 30;

// Reads `document[key]` as T with every field counted; returns the first problem.
template <class T>
std::string readsAs(const Document& document, const char* key, bool required) {
    const auto it = document.find(key);
    if (it == document.end()) return required ? fmt::format("\"{}\" is missing", key) : "";
    SavedJson::StrictReading strict;
    try {
        const T records = nlohmann::json(*it).get<T>();
        (void)records;
    } catch (const std::exception& error) {
        return fmt::format("\"{}\": {}", key, error.what());
    }
    if (strict.problems() == 0) return {};
    if (strict.problems() == 1) return strict.first();
    return fmt::format("{} (and {} more)", strict.first(), strict.problems() - 1);
}

// Rewrites the older object form of a zone's "leaderSelected" ({"Map1_1": "Mub1", ...}) as
// the list the game writes now, in the order the pages were stored; a plain JSON object would
// hand them back in alphabetical order.
void leadersAsList(Document& zoneInfos) {
    if (!zoneInfos.is_array()) return;
    for (Document& zone : zoneInfos) {
        if (!zone.is_object()) continue;
        const auto leaders = zone.find("leaderSelected");
        if (leaders == zone.end() || !leaders->is_object()) continue;
        Document list = Document::array();
        for (auto& [map, leader] : leaders->items())
            list.push_back(Document{{"key", map}, {"value", leader}});
        *leaders = std::move(list);
    }
}

// The loose settings whose type the game relies on; the others are checked by their owners'
// readers.
std::string settingProblems(const Document& document) {
    for (const char* key : {"GenerateID", "FirstGuide", "MixingTime"}) {
        const auto it = document.find(key);
        if (it == document.end()) continue;
        if (!it->is_number_integer() || it->get<long long>() < 0 ||
            it->get<long long>() > kMostSavedCount)
            return fmt::format("\"{}\" is {}, not a count", key, it->dump().substr(0, 40));
    }
    if (const auto it = document.find("ZoneChoosed"); it != document.end() && !it->is_string())
        return "\"ZoneChoosed\" is not a zone's ID";
    // The levels of the items whose level lives in the settings ("Level_<item>_<zone>").
    for (const auto& [key, value] : document.items()) {
        if (key.rfind("Level_", 0) != 0) continue;
        if (!value.is_number_integer() || value.get<long long>() < 0 ||
            value.get<long long>() > SavedJson::kMostSavedLevel)
            return fmt::format("\"{}\" is {}, not a level", key, value.dump().substr(0, 40));
    }
    return {};
}

}  // namespace

std::string problemsOf(std::string_view file, Document& document) {
    if (file == GameDatabaseInstanced::kInventoryFile)
        return readsAs<std::vector<std::unique_ptr<BaseItemGameInstanced>>>(document, "Data", true);
    if (file == GameDatabaseInstanced::kWorldFile)
        return readsAs<WorldDataInstanced>(document, "Data", true);
    if (file == GameDatabaseInstanced::kTimeFile)
        return readsAs<std::vector<std::shared_ptr<TimeCounterInfo>>>(document, "Data", true);
    if (file == GameDatabaseInstanced::kCreatureInfoFile) {
        if (const auto zones = document.find("Data1"); zones != document.end())
            leadersAsList(*zones);
        std::string problem =
            readsAs<std::vector<std::unique_ptr<CreatureInfoSaved>>>(document, "Data", true);
        if (problem.empty())
            problem =
                readsAs<std::vector<std::unique_ptr<ZoneInfoSaved>>>(document, "Data1", false);
        return problem;
    }
    if (file == kSettingsFile) return settingProblems(document);
    if (file == engine::SaveStore::kDefaultFile) {
        // The older one-record save is read as it comes (it is converted once); only its
        // leaders' order needs the text.
        if (const auto database = document.find("Database");
            database != document.end() && database->is_object()) {
            if (const auto zones = database->find("zoneInfos"); zones != database->end())
                leadersAsList(*zones);
        }
    }
    return {};
}

void install(engine::SaveStore& store) {
    for (std::string_view file : {std::string_view(GameDatabaseInstanced::kInventoryFile),
                                  std::string_view(GameDatabaseInstanced::kWorldFile),
                                  std::string_view(GameDatabaseInstanced::kTimeFile),
                                  std::string_view(GameDatabaseInstanced::kCreatureInfoFile),
                                  kSettingsFile, engine::SaveStore::kDefaultFile}) {
        store.setFileCheck(std::string(file),
                           [file](Document& document) { return problemsOf(file, document); });
    }
}

}  // namespace Mub::SaveChecks
