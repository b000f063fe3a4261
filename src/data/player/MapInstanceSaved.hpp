#pragma once

// One map page of one zone in the saved world: the creatures and packages standing on it.
// It owns them (std::unique_ptr, so each keeps its address while the list changes) and links
// them back (mapParent); `zoneParent` is the owning zone, set at start and on creation.
//
// Saved (in "WordData.es"): id, creatures. Not saved: zoneParent.
// Copies are deep: every instance is cloned and linked to the copy; the copy's zoneParent is
// none until a zone takes it.

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/SavedJson.hpp"

namespace Mub {

class ZoneInstanceSaved;

class MapInstanceSaved {
  public:
    MapInstanceSaved() = default;
    // Makes an empty page of the catalogue map `pId` belonging to `pZoneParent`.
    explicit MapInstanceSaved(std::string pId, ZoneInstanceSaved* pZoneParent = nullptr);
    MapInstanceSaved(const MapInstanceSaved& other);
    MapInstanceSaved& operator=(const MapInstanceSaved& other);
    MapInstanceSaved(MapInstanceSaved&& other) noexcept;
    MapInstanceSaved& operator=(MapInstanceSaved&& other) noexcept;
    ~MapInstanceSaved() = default;

    // Catalogue map ID.
    std::string id;
    // The owning zone. Not saved.
    ZoneInstanceSaved* zoneParent = nullptr;
    // The instances on this page, in the order they were added.
    std::vector<std::unique_ptr<CreatureInstanceSaved>> creatures;

    // Drops (last to first) every instance whose kind is no creature of the catalogue and
    // links every other to this page.
    void onInit();
    // Returns how many instances have the kind `creatureID`.
    int creatureCount(const std::string& creatureID) const;

    // Appends `creature` (none is ignored), links it to this page and returns it.
    CreatureInstanceSaved* append(std::unique_ptr<CreatureInstanceSaved> creature);
    // Takes `creature` off this page and hands it back unlinked; none when it is not here.
    std::unique_ptr<CreatureInstanceSaved> removeCreature(const CreatureInstanceSaved* creature);

  private:
    void relink();
};

// Writes {"id", "creatures"}.
void to_json(nlohmann::json& j, const MapInstanceSaved& map);
// Reads by the rules of SavedJson (instances that are not objects are dropped); never throws.
void from_json(const nlohmann::json& j, MapInstanceSaved& map);

}  // namespace Mub

template <>
struct nlohmann::adl_serializer<std::unique_ptr<Mub::MapInstanceSaved>>
    : Mub::SavedJson::OwnedRecord<std::unique_ptr<Mub::MapInstanceSaved>, "MapInstanceSaved"> {};
