/*
 * Keeps the saved zones in an owning list and answers lookups by scanning it from the front.
 * Loading appends zones in file order; onInit then drops empty entries, sorts by catalogue
 * position and passes the call on to the zones, so the catalogue has to be filled by then for the
 * order to mean anything. addCreature brings together the zone held here, the kind from the
 * catalogue and the zone's progress record from the database.
 */
#include "data/player/WorldDataInstanced.hpp"

#include <algorithm>
#include <charconv>

#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/SavedJson.hpp"

namespace Mub {

namespace {

// Returns the index of the catalogue zone `id`, or -1 when the catalogue lacks it.
int zoneOrder(const std::string& id) {
    const auto& zones = GameDatabase::Instance().ZoneCollection;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (zones[i] != nullptr && zones[i]->itemID == id) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Empty entries are left out, so the copy may be shorter than the source. owner_ stays null in the
// new object, which makes addCreature fall back to the linked database.
WorldDataInstanced::WorldDataInstanced(const WorldDataInstanced& other) {
    zones.reserve(other.zones.size());
    for (const auto& zone : other.zones) {
        if (zone) zones.push_back(std::make_unique<ZoneInstanceSaved>(*zone));
    }
}

WorldDataInstanced& WorldDataInstanced::operator=(const WorldDataInstanced& other) {
    if (this == &other) return *this;
    // The copy is built aside first: if it throws, the current zones are untouched.
    WorldDataInstanced copy(other);
    zones = std::move(copy.zones);
    return *this;
}

WorldDataInstanced::WorldDataInstanced(WorldDataInstanced&& other) noexcept
    : zones(std::move(other.zones)) {}

WorldDataInstanced& WorldDataInstanced::operator=(WorldDataInstanced&& other) noexcept {
    if (this != &other) zones = std::move(other.zones);
    return *this;
}

void WorldDataInstanced::onInit() {
    // Has to come before the sort, whose comparison dereferences both entries.
    std::erase_if(zones, [](const auto& zone) { return zone == nullptr; });
    // Zones unknown to the catalogue all rank -1 and keep their saved order among themselves. With
    // the catalogue A, B, the saved list B, X, A, Y ranks 1, -1, 0, -1 and ends as X, Y, A, B.
    std::stable_sort(zones.begin(), zones.end(), [](const auto& a, const auto& b) {
        return zoneOrder(a->id) < zoneOrder(b->id);
    });
    for (const auto& zone : zones)
        zone->onInit();
}

ZoneInstanceSaved* WorldDataInstanced::getZone(const std::string& zoneID) const {
    for (const auto& zone : zones) {
        if (zone && zone->id == zoneID) return zone.get();
    }
    return nullptr;
}

long long WorldDataInstanced::highestInstanceID() const {
    long long highest = -1;
    for (const auto& zone : zones) {
        if (!zone) continue;
        for (const auto& map : zone->maps) {
            if (!map) continue;
            for (const auto& creature : map->creatures) {
                if (!creature) continue;
                const std::string& text = creature->instanceID;
                long long id = -1;
                const auto [end, error] =
                    std::from_chars(text.data(), text.data() + text.size(), id);
                // The whole text must be a number: "42" counts as 42, while "42a" stops before its
                // end, and an empty text or a number too large for long long gives an error, so
                // these are skipped.
                if (error == std::errc() && end == text.data() + text.size())
                    highest = std::max(highest, id);
            }
        }
    }
    return highest;
}

ZoneInstanceSaved* WorldDataInstanced::append(std::unique_ptr<ZoneInstanceSaved> zone) {
    if (!zone) return nullptr;
    zones.push_back(std::move(zone));
    return zones.back().get();
}

MapInstanceSaved* WorldDataInstanced::addCreature(std::unique_ptr<CreatureInstanceSaved> creature,
                                                  const std::string& address) {
    links::markDirty(GameDatabaseInstanced::kWorldFile);
    if (!creature) return nullptr;
    ZoneInstanceSaved* zone = getZone(address);
    const GameDatabaseInstanced* database = owner_ != nullptr ? owner_ : links::database();
    ZoneInfoSaved* info = database != nullptr ? database->getZoneInfo(address) : nullptr;
    const CreatureItem* kind = GameDatabase::Instance().getCreature(creature->id);

    // A mapParent that is already set is used as it stands and is not compared with the zone
    // `address`, so the caller must pass the zone that page belongs to; the progress below is
    // recorded for `address`.
    MapInstanceSaved* map = creature->mapParent;
    if (map == nullptr) {
        if (zone != nullptr && kind != nullptr && kind->parentMap != nullptr) {
            map = zone->getMap(kind->parentMap->itemID);
        }
        if (map == nullptr) return nullptr;
    } else if (zone == nullptr) {
        return nullptr;
    }

    // Reached only once the page is known, so a failed placement leaves the progress alone. A
    // missing progress record or unknown kind skips this step but not the placement.
    if (info != nullptr && kind != nullptr) {
        std::vector<const CreatureItem*> placed{kind};
        kind->getParents(placed);
        bool changed = false;
        // The `|=` calls markAdded for every entry; a short-circuiting || would stop recording
        // after the first new kind.
        for (const CreatureItem* each : placed)
            changed |= info->markAdded(each->itemID);
        // The placed kinds are progress too: without this mark they would reach the disk
        // only with some later change of "CreatureInfo.es".
        if (changed) links::markDirty(GameDatabaseInstanced::kCreatureInfoFile);
    }

    map->append(std::move(creature));
    return map;
}

void to_json(nlohmann::json& j, const WorldDataInstanced& world) {
    j = nlohmann::json{{"zones", world.zones}};
}

void from_json(const nlohmann::json& j, WorldDataInstanced& world) {
    constexpr std::string_view kind = "WorldDataInstanced";
    // Emptied before the type check, so null or a non-object gives an empty world rather than the
    // previous one.
    world.zones.clear();
    if (!SavedJson::expectObject(j, kind)) return;
    SavedJson::readList<std::unique_ptr<ZoneInstanceSaved>>(
        j, "zones", kind,
        [&world](std::unique_ptr<ZoneInstanceSaved> zone) { world.append(std::move(zone)); });
}

}  // namespace Mub
