/*
 * Holds one zone's map pages and keeps each page's zoneParent pointing at the zone object that
 * owns it. Because pages store the zone's address, copying, moving, appending and onInit set the
 * link anew; a page put straight into `maps` lacks it until one of these runs. onInit also settles
 * the page order, which the lookups then follow from the front.
 */
#include "data/player/ZoneInstanceSaved.hpp"

#include <algorithm>

#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/player/SavedJson.hpp"

namespace Mub {

namespace {

// Returns the index of the catalogue map `id`, or -1 when the catalogue lacks it.
int mapOrder(const std::string& id) {
    const auto& maps = GameDatabase::Instance().MapCollection;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        if (maps[i] != nullptr && maps[i]->itemID == id) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

ZoneInstanceSaved::ZoneInstanceSaved(const ZoneInstanceSaved& other) : id(other.id) {
    maps.reserve(other.maps.size());
    for (const auto& map : other.maps) {
        if (map) maps.push_back(std::make_unique<MapInstanceSaved>(*map));
    }
    relink();
}

ZoneInstanceSaved& ZoneInstanceSaved::operator=(const ZoneInstanceSaved& other) {
    if (this == &other) return *this;
    // The copy is built aside, so one that throws leaves this zone as it was. Its pages point at
    // the temporary until the move assignment links them to this zone.
    ZoneInstanceSaved copy(other);
    *this = std::move(copy);
    return *this;
}

ZoneInstanceSaved::ZoneInstanceSaved(ZoneInstanceSaved&& other) noexcept
    : id(std::move(other.id)), maps(std::move(other.maps)) {
    // The pages themselves do not move, only their ownership, so they still name `other` as parent
    // until this runs.
    relink();
}

ZoneInstanceSaved& ZoneInstanceSaved::operator=(ZoneInstanceSaved&& other) noexcept {
    if (this == &other) return *this;
    id = std::move(other.id);
    maps = std::move(other.maps);
    relink();
    return *this;
}

void ZoneInstanceSaved::relink() {
    for (const auto& map : maps) {
        if (map) map->zoneParent = this;
    }
}

void ZoneInstanceSaved::onInit() {
    // Must precede the sort and the loop below, which dereference every entry.
    std::erase_if(maps, [](const auto& map) { return map == nullptr; });
    // Stable, so pages the catalogue does not know keep their saved order among themselves.
    std::stable_sort(maps.begin(), maps.end(), [](const auto& a, const auto& b) {
        return mapOrder(a->id) < mapOrder(b->id);
    });
    for (const auto& map : maps) {
        // Set before the page's own onInit, so the page already knows its zone while that runs.
        map->zoneParent = this;
        map->onInit();
    }
}

MapInstanceSaved* ZoneInstanceSaved::getMap(const std::string& mapID) const {
    for (const auto& map : maps) {
        if (map && map->id == mapID) return map.get();
    }
    return nullptr;
}

MapInstanceSaved* ZoneInstanceSaved::append(std::unique_ptr<MapInstanceSaved> map) {
    if (!map) return nullptr;
    map->zoneParent = this;
    maps.push_back(std::move(map));
    // `map` is empty after the move, so the address is taken from the stored entry.
    return maps.back().get();
}

int ZoneInstanceSaved::GetCreatureInZone(const std::string& creature) const {
    int count = 0;
    for (const auto& map : maps) {
        if (map) count += map->creatureCount(creature);
    }
    return count;
}

std::vector<CreatureInstanceSaved*> ZoneInstanceSaved::GetCreaturesInZone(
    const std::string& creature) const {
    std::vector<CreatureInstanceSaved*> found;
    for (const auto& map : maps) {
        if (!map) continue;
        for (const auto& instance : map->creatures) {
            if (instance && instance->id == creature) found.push_back(instance.get());
        }
        // Stops after the first page that holds the kind, once that page is fully scanned. With
        // two on the first page and three on the second, the result has two entries, whereas
        // GetCreatureInZone adds up the counts of all pages.
        if (!found.empty()) break;
    }
    return found;
}

void to_json(nlohmann::json& j, const ZoneInstanceSaved& zone) {
    j = nlohmann::json{{"id", zone.id}, {"maps", zone.maps}};
}

void from_json(const nlohmann::json& j, ZoneInstanceSaved& zone) {
    constexpr std::string_view kind = "ZoneInstanceSaved";
    // Cleared first, so a missing "id" or "maps" leaves the field empty instead of keeping the old
    // value.
    zone.id.clear();
    zone.maps.clear();
    if (!SavedJson::expectObject(j, kind)) return;
    SavedJson::read(j, "id", zone.id, kind);
    // Going through append links each page to this zone as it is read.
    SavedJson::readList<std::unique_ptr<MapInstanceSaved>>(
        j, "maps", kind,
        [&zone](std::unique_ptr<MapInstanceSaved> map) { zone.append(std::move(map)); });
}

}  // namespace Mub
