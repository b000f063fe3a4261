#pragma once

// One zone of the saved world: its map pages, kept in catalogue map order. It owns them
// (std::unique_ptr, stable addresses) and links each back (zoneParent).
//
// Saved (in "WordData.es"): id, maps. Copies are deep and linked to the copy; a move keeps
// the pages (and every pointer into them) and relinks them to the zone they moved to.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/player/MapInstanceSaved.hpp"
#include "data/player/SavedJson.hpp"

namespace Mub {

class ZoneInstanceSaved {
  public:
    ZoneInstanceSaved() = default;
    // Makes a zone of the catalogue zone `pId` without pages.
    explicit ZoneInstanceSaved(std::string pId) : id(std::move(pId)) {}
    ZoneInstanceSaved(const ZoneInstanceSaved& other);
    ZoneInstanceSaved& operator=(const ZoneInstanceSaved& other);
    ZoneInstanceSaved(ZoneInstanceSaved&& other) noexcept;
    ZoneInstanceSaved& operator=(ZoneInstanceSaved&& other) noexcept;
    ~ZoneInstanceSaved() = default;

    // Catalogue zone ID.
    std::string id;
    std::vector<std::unique_ptr<MapInstanceSaved>> maps;

    // Sorts the pages by catalogue map order (pages the catalogue lacks first), links each to
    // this zone and runs its onInit.
    void onInit();
    // Returns the page of the catalogue map `mapID`, or none.
    MapInstanceSaved* getMap(const std::string& mapID) const;
    // Appends `map` (none is ignored), links it to this zone and returns it.
    MapInstanceSaved* append(std::unique_ptr<MapInstanceSaved> map);
    // Returns how many instances of the kind `creature` stand on all pages.
    int GetCreatureInZone(const std::string& creature) const;
    // Returns the instances of the kind `creature` on the first page (in page order) that has
    // any; empty when none has.
    std::vector<CreatureInstanceSaved*> GetCreaturesInZone(const std::string& creature) const;

  private:
    void relink();
};

// Writes {"id", "maps"}.
void to_json(nlohmann::json& j, const ZoneInstanceSaved& zone);
// Reads by the rules of SavedJson; never throws.
void from_json(const nlohmann::json& j, ZoneInstanceSaved& zone);

}  // namespace Mub

template <>
struct nlohmann::adl_serializer<std::unique_ptr<Mub::ZoneInstanceSaved>>
    : Mub::SavedJson::OwnedRecord<std::unique_ptr<Mub::ZoneInstanceSaved>, "ZoneInstanceSaved"> {};
