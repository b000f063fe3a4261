/*
 * Keeps a page's list of owned instances and their mapParent links in step. Loading goes through
 * append, which sets the link; copies and moves call relink, because the instances would otherwise
 * point at another page. Once the catalogue is available, onInit prunes what was loaded against
 * it.
 */
#include "data/player/MapInstanceSaved.hpp"

#include <algorithm>

#include "data/catalogue/GameDatabase.hpp"
#include "data/player/SavedJson.hpp"

namespace Mub {

MapInstanceSaved::MapInstanceSaved(std::string pId, ZoneInstanceSaved* pZoneParent)
    : id(std::move(pId)), zoneParent(pZoneParent) {}

MapInstanceSaved::MapInstanceSaved(const MapInstanceSaved& other) : id(other.id) {
    creatures.reserve(other.creatures.size());
    for (const auto& creature : other.creatures) {
        if (creature) creatures.push_back(creature->clone());
    }
    relink();
}

// Clones into a local first, so an exception while cloning leaves this page as it was. This page
// keeps its own zoneParent, unlike in move assignment, which takes over the other's.
MapInstanceSaved& MapInstanceSaved::operator=(const MapInstanceSaved& other) {
    if (this == &other) return *this;
    MapInstanceSaved copy(other);
    id = std::move(copy.id);
    creatures = std::move(copy.creatures);
    relink();
    return *this;
}

MapInstanceSaved::MapInstanceSaved(MapInstanceSaved&& other) noexcept
    : id(std::move(other.id)), zoneParent(other.zoneParent), creatures(std::move(other.creatures)) {
    // The instances keep their addresses in the move, but their mapParent still names `other`
    // until this runs.
    relink();
}

MapInstanceSaved& MapInstanceSaved::operator=(MapInstanceSaved&& other) noexcept {
    if (this == &other) return *this;
    id = std::move(other.id);
    zoneParent = other.zoneParent;
    creatures = std::move(other.creatures);
    relink();
    return *this;
}

void MapInstanceSaved::relink() {
    for (const auto& creature : creatures) {
        if (creature) creature->mapParent = this;
    }
}

void MapInstanceSaved::onInit() {
    const GameDatabase& catalogue = GameDatabase::Instance();
    // Going backwards, an erase shifts only entries already checked: with three entries, erasing
    // index 1 moves the last one there and the loop goes on to 0. The test precedes the decrement,
    // so an empty list never wraps the unsigned index.
    for (std::size_t i = creatures.size(); i-- > 0;) {
        CreatureInstanceSaved* creature = creatures[i].get();
        if (creature == nullptr || catalogue.getCreature(creature->id) == nullptr) {
            creatures.erase(creatures.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            creature->mapParent = this;
        }
    }
}

// Compares `id` only, so a package counts under its package ID, not under the creature it holds.
int MapInstanceSaved::creatureCount(const std::string& creatureID) const {
    return static_cast<int>(std::count_if(
        creatures.begin(), creatures.end(),
        [&creatureID](const auto& creature) { return creature && creature->id == creatureID; }));
}

CreatureInstanceSaved* MapInstanceSaved::append(std::unique_ptr<CreatureInstanceSaved> creature) {
    if (!creature) return nullptr;
    creature->mapParent = this;
    creatures.push_back(std::move(creature));
    return creatures.back().get();
}

std::unique_ptr<CreatureInstanceSaved> MapInstanceSaved::removeCreature(
    const CreatureInstanceSaved* creature) {
    const auto it = std::find_if(creatures.begin(), creatures.end(),
                                 [creature](const auto& held) { return held.get() == creature; });
    // The null test is needed because a null argument would match an empty entry in the list.
    if (creature == nullptr || it == creatures.end()) return nullptr;
    // Ownership must leave the slot before the erase, which would otherwise destroy the instance.
    std::unique_ptr<CreatureInstanceSaved> taken = std::move(*it);
    creatures.erase(it);
    taken->mapParent = nullptr;
    return taken;
}

void to_json(nlohmann::json& j, const MapInstanceSaved& map) {
    j = nlohmann::json{{"id", map.id}, {"creatures", map.creatures}};
}

void from_json(const nlohmann::json& j, MapInstanceSaved& map) {
    constexpr std::string_view kind = "MapInstanceSaved";
    map.id.clear();
    // Cleared before the check, so input that is no object leaves an empty page.
    map.creatures.clear();
    if (!SavedJson::expectObject(j, kind)) return;
    SavedJson::read(j, "id", map.id, kind);
    SavedJson::readList<std::unique_ptr<CreatureInstanceSaved>>(
        j, "creatures", kind, [&map](std::unique_ptr<CreatureInstanceSaved> creature) {
            map.append(std::move(creature));
        });
}

}  // namespace Mub
