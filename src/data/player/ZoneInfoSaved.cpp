/*
 * Holds one zone's progress and converts it to and from JSON. The setters and addLeader mark the
 * save file themselves, whereas markAdded and from_json leave that to the caller, so loading does
 * not count as a change. Leaders sit in a vector scanned from the front, with one entry per page
 * as long as it is filled through addLeader or from_json. Reading starts from a blank record,
 * keeps the entries that fit and reports those that do not.
 */
#include "data/player/ZoneInfoSaved.hpp"

#include <algorithm>

#include "data/player/DatabaseLinks.hpp"
#include "data/player/SavedJson.hpp"

namespace Mub {

namespace {
constexpr const char* kZoneInfoFile = "CreatureInfo.es";
constexpr std::string_view kZoneInfoRecord = "ZoneInfoSaved";

// Reads a list of texts, dropping (and reporting) entries that are not text.
void readTexts(const nlohmann::json& j, std::string_view key, std::vector<std::string>& out) {
    // Appends to `out`, so the caller passes it empty. One bad entry does not cost the rest: ["a",
    // 5, "b"] gives a and b with one report. Repeated texts are kept as they are.
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array())
        return SavedJson::reportField(kZoneInfoRecord, key, "is not a list; it is skipped");
    for (const nlohmann::json& entry : *it) {
        if (entry.is_string()) {
            out.push_back(entry.get<std::string>());
        } else {
            SavedJson::reportField(kZoneInfoRecord, key,
                                   "holds an entry that is not text; it is dropped");
        }
    }
}

}  // namespace

void ZoneInfoSaved::Id(std::string value) {
    id = std::move(value);
    links::markDirty(kZoneInfoFile);
}

void ZoneInfoSaved::IsUnLock(bool value) {
    isUnLock = value;
    links::markDirty(kZoneInfoFile);
}

void ZoneInfoSaved::CurentUnlock(std::string value) {
    curentUnlock = std::move(value);
    links::markDirty(kZoneInfoFile);
}

void ZoneInfoSaved::addLeader(const std::string& map, const std::string& leader) {
    const auto it = std::find_if(leaderSelected.begin(), leaderSelected.end(),
                                 [&map](const LeaderEntry& entry) { return entry.first == map; });
    if (it != leaderSelected.end()) {
        // Choosing again for an opened page keeps its place, so the last entry is still the page
        // opened most recently: (A, x), (B, y) becomes (A, z), (B, y) after addLeader("A", "z").
        it->second = leader;
    } else {
        leaderSelected.emplace_back(map, leader);
    }
    links::markDirty(kZoneInfoFile);
}

// The result points into leaderSelected, so use it before the list changes: an append may move the
// entries elsewhere.
const std::string* ZoneInfoSaved::leaderOf(const std::string& map) const {
    for (const LeaderEntry& entry : leaderSelected) {
        if (entry.first == map) return &entry.second;
    }
    return nullptr;
}

bool ZoneInfoSaved::isAdded(const std::string& creatureID) const {
    return std::find(creatureAdded.begin(), creatureAdded.end(), creatureID) != creatureAdded.end();
}

bool ZoneInfoSaved::markAdded(const std::string& creatureID) {
    // Keeps the list free of duplicates. The result tells the caller whether the file needs
    // marking, as addCreature does once for a whole chain of kinds.
    if (isAdded(creatureID)) return false;
    creatureAdded.push_back(creatureID);
    return true;
}

void to_json(nlohmann::json& j, const ZoneInfoSaved& info) {
    // Made an array explicitly because a default json value is null; a zone without leaders is
    // thus written as [].
    nlohmann::json leaders = nlohmann::json::array();
    for (const auto& [map, leader] : info.leaderSelected) {
        leaders.push_back({{"key", map}, {"value", leader}});
    }
    j = nlohmann::json{{"id", info.id},
                       {"isUnLock", info.isUnLock},
                       {"leaderSelected", std::move(leaders)},
                       {"creatureAdded", info.creatureAdded},
                       {"curentUnlock", info.curentUnlock}};
}

void from_json(const nlohmann::json& j, ZoneInfoSaved& info) {
    // Clears whatever the record held before, so keys absent from `j` end up at their defaults and
    // not at old values.
    info = ZoneInfoSaved{};
    if (!SavedJson::expectObject(j, kZoneInfoRecord)) return;
    SavedJson::read(j, "id", info.id, kZoneInfoRecord);
    SavedJson::read(j, "isUnLock", info.isUnLock, kZoneInfoRecord);
    SavedJson::read(j, "curentUnlock", info.curentUnlock, kZoneInfoRecord);
    readTexts(j, "creatureAdded", info.creatureAdded);

    const auto it = j.find("leaderSelected");
    // Leaving here loses nothing, as the leaders are the last field read.
    if (it == j.end() || it->is_null()) return;
    auto add = [&info](const std::string& map, const std::string& leader) {
        if (info.hasLeader(map)) return;  // the first of two entries for one page wins
        info.leaderSelected.emplace_back(map, leader);
    };
    // nlohmann::json keeps object keys sorted, not as written: {"b": ..., "a": ...} arrives here
    // as a, then b. The order in which pages were opened survives only in the list form.
    if (it->is_object()) {
        for (const auto& [map, leader] : it->items()) {
            if (leader.is_string()) {
                add(map, leader.get<std::string>());
            } else {
                SavedJson::reportField(kZoneInfoRecord, "leaderSelected",
                                       "holds a leader that is not text; that page is skipped");
            }
        }
    } else if (it->is_array()) {
        for (const nlohmann::json& pair : *it) {
            // For an entry that is not an object both iterators are just placeholders; the
            // is_object() test leads the condition below so that they are neither compared nor
            // dereferenced.
            const auto key = pair.is_object() ? pair.find("key") : pair.end();
            const auto value = pair.is_object() ? pair.find("value") : pair.end();
            if (pair.is_object() && key != pair.end() && value != pair.end() && key->is_string() &&
                value->is_string()) {
                add(key->get<std::string>(), value->get<std::string>());
            } else {
                SavedJson::reportField(
                    kZoneInfoRecord, "leaderSelected",
                    "holds an entry that is not a key and a leader; it is skipped");
            }
        }
    } else {
        SavedJson::reportField(kZoneInfoRecord, "leaderSelected",
                               "is not a list of pages and leaders; it is skipped");
    }
}

}  // namespace Mub
