/*
 * Stores and restores the player's record of one creature kind as JSON and keeps its purchase
 * counts by zone. The setters change the field first and then mark the save file dirty through
 * links, so the change is picked up by a later save. Loading resets the record before it reads
 * anything, and both forms of the purchase counts pass through readCounts, which turns a faulty
 * entry into 0 or skips the value.
 */
#include "data/player/CreatureInfoSaved.hpp"

#include "data/player/DatabaseLinks.hpp"
#include "data/player/SavedJson.hpp"

namespace Mub {

namespace {
constexpr const char* kFile = "CreatureInfo.es";
constexpr std::string_view kRecord = "CreatureInfoSaved";

// Reads a pair of counts; a list of another length is padded with 0 or cut (reported).
std::optional<CreatureInfoSaved::Counts> readCounts(const nlohmann::json& j, std::string_view key) {
    if (!j.is_array()) {
        SavedJson::reportField(kRecord, key, "is not a list of counts; it is skipped");
        return std::nullopt;
    }
    // A wrong length is reported but does not end the read: [3] gives {3, 0} and [1, 2, 9] gives
    // {1, 2}.
    if (j.size() != 2)
        SavedJson::reportField(kRecord, key,
                               "does not hold two counts; padded with 0 or cut to two");
    CreatureInfoSaved::Counts counts{0, 0};
    for (std::size_t i = 0; i < counts.size() && i < j.size(); ++i) {
        // The range is tested on 64 bits before the value is narrowed to int, so 3000000000 is
        // reported and its place keeps 0 while the other count is still read.
        if (j[i].is_number_integer() && j[i].get<std::int64_t>() >= INT32_MIN &&
            j[i].get<std::int64_t>() <= INT32_MAX) {
            counts[i] = j[i].get<int>();
        } else {
            SavedJson::reportField(kRecord, key,
                                   "holds a count that is not a whole number; 0 is kept");
        }
    }
    return counts;
}

}  // namespace

CreatureInfoSaved::CreatureInfoSaved(std::string pId, bool pUnlocked)
    : id(std::move(pId)), boughtNumberVariant(Counts{0, 0}), isUnLock(pUnlocked) {}

void CreatureInfoSaved::IsUnLock(bool value) {
    isUnLock = value;
    links::markDirty(kFile);
}

void CreatureInfoSaved::Level(int value) {
    level = value;
    links::markDirty(kFile);
}

int CreatureInfoSaved::BoughtNumber() {
    const std::string zone = links::zoneChoosed();
    auto it = boughtNumberVariants.find(zone);
    if (it == boughtNumberVariants.end()) {
        // The pair is stored, not just assumed, so the file is marked dirty here; later calls for
        // the same zone find it and mark nothing.
        it = boughtNumberVariants.emplace(zone, Counts{0, 0}).first;
        links::markDirty(kFile);
    }
    return it->second[0] + it->second[1];
}

void to_json(nlohmann::json& j, const CreatureInfoSaved& info) {
    nlohmann::json variants = nlohmann::json::object();
    for (const auto& [zone, counts] : info.boughtNumberVariants)
        variants[zone] = counts;
    j = nlohmann::json{{"id", info.id},
                       {"isUnLock", info.isUnLock},
                       {"level", info.level},
                       {"boughtNumberVariant", nullptr},
                       {"boughtNumberVariants", std::move(variants)}};
    // The key is already present as null, so this replaces the value only when a former pair is
    // still waiting to be moved.
    if (info.boughtNumberVariant) j["boughtNumberVariant"] = *info.boughtNumberVariant;
}

void from_json(const nlohmann::json& j, CreatureInfoSaved& info) {
    // Starting from a default record clears whatever the target held, so fields that the JSON
    // lacks end up with their defaults.
    info = CreatureInfoSaved{};
    if (!SavedJson::expectObject(j, kRecord)) return;
    SavedJson::read(j, "id", info.id, kRecord);
    SavedJson::read(j, "isUnLock", info.isUnLock, kRecord);
    SavedJson::read(j, "level", info.level, kRecord);
    if (const auto it = j.find("boughtNumberVariant"); it != j.end() && !it->is_null()) {
        info.boughtNumberVariant = readCounts(*it, "boughtNumberVariant");
    }
    const auto it = j.find("boughtNumberVariants");
    if (it == j.end() || it->is_null()) return;
    if (!it->is_object()) {
        return SavedJson::reportField(kRecord, "boughtNumberVariants",
                                      "is not a map of zones; it is skipped");
    }
    for (const auto& [zone, counts] : it->items()) {
        // A zone whose value is not a list is left out, while the remaining zones are still read.
        if (auto read = readCounts(counts, "boughtNumberVariants")) {
            info.boughtNumberVariants[zone] = *read;
        }
    }
}

}  // namespace Mub
