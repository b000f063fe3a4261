#pragma once

// The saved world: every zone with its map pages and the creatures on them, kept in
// catalogue zone order. It owns the zones (std::unique_ptr, stable addresses). The database
// that holds it is known to it, for the zone progress that placing a creature updates.
//
// Saved as "Data" in "WordData.es": {"zones": [...]}. Copies are deep.
//
// Pointers into the world (zones, pages, instances) stay valid while their record is in it;
// removing or replacing a record, or replacing the whole world (loading a save over it),
// invalidates the pointers into that record.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/player/ZoneInstanceSaved.hpp"

namespace Mub {

class GameDatabaseInstanced;

class WorldDataInstanced {
  public:
    WorldDataInstanced() = default;
    // Copies and moves carry the zones only: the target keeps the database it belongs to.
    WorldDataInstanced(const WorldDataInstanced& other);
    WorldDataInstanced& operator=(const WorldDataInstanced& other);
    WorldDataInstanced(WorldDataInstanced&& other) noexcept;
    WorldDataInstanced& operator=(WorldDataInstanced&& other) noexcept;
    ~WorldDataInstanced() = default;

    std::vector<std::unique_ptr<ZoneInstanceSaved>> zones;

    // Sorts the zones by catalogue zone order (zones the catalogue lacks first) and runs
    // each zone's onInit.
    void onInit();
    // Returns the zone `zoneID`, or none.
    ZoneInstanceSaved* getZone(const std::string& zoneID) const;
    // Returns the highest instance ID standing anywhere in the world read as a whole number
    // (creatures and packages alike), or -1 when none is.
    long long highestInstanceID() const;
    // Appends `zone` (none is ignored) and returns it.
    ZoneInstanceSaved* append(std::unique_ptr<ZoneInstanceSaved> zone);

    // Places `creature` in the zone `address` on the page of its kind (its mapParent when it
    // has one), records the kind and its ancestors as placed in that zone's progress, and
    // returns the page. Marks "WordData.es" dirty. Answers none, and drops `creature`, when
    // the page cannot be found. Raises nothing: the caller raises the AddCreatureEvent with
    // the instance, which stays valid while it stands on the page.
    MapInstanceSaved* addCreature(std::unique_ptr<CreatureInstanceSaved> creature,
                                  const std::string& address);

  private:
    friend class GameDatabaseInstanced;
    // The database whose zone progress addCreature updates; the linked one when none.
    GameDatabaseInstanced* owner_ = nullptr;
};

// Writes {"zones": [...]}.
void to_json(nlohmann::json& j, const WorldDataInstanced& world);
// Reads by the rules of SavedJson; never throws.
void from_json(const nlohmann::json& j, WorldDataInstanced& world);

}  // namespace Mub
