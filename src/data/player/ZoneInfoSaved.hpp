#pragma once

// How far the player got in one zone: whether it is open, which leader was chosen for each
// opened map page (in the order the pages were opened), which kinds were placed there at
// least once, and the last kind of its unlocked chain.
//
// Saved as part of "Data1" in "CreatureInfo.es". Every setter and addLeader marks that file
// dirty. leaderSelected keeps insertion order, which is meaningful (the last entry is the page
// opened most recently), so it is written as a list of {"key", "value"} pairs; a plain object
// (keys in stored order) is read too.

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Mub {

class ZoneInfoSaved {
  public:
    using LeaderEntry = std::pair<std::string, std::string>;

    ZoneInfoSaved() = default;
    // Makes the progress record of the zone `pId`, open or not; marks nothing.
    ZoneInfoSaved(std::string pId, bool pUnlocked) : id(std::move(pId)), isUnLock(pUnlocked) {}

    // For each opened page: the map ID and the leader of the era chosen for it, in the order
    // the pages were opened. Use addLeader to change it.
    std::vector<LeaderEntry> leaderSelected;
    // Kinds placed in this zone at least once (with all their ancestors).
    std::vector<std::string> creatureAdded;

    const std::string& Id() const { return id; }
    // Sets the zone ID; marks "CreatureInfo.es" dirty.
    void Id(std::string value);
    bool IsUnLock() const { return isUnLock; }
    // Opens or closes the zone; marks "CreatureInfo.es" dirty.
    void IsUnLock(bool value);
    // Returns the last kind of the unlocked chain; "" when none.
    const std::string& CurentUnlock() const { return curentUnlock; }
    // Sets the last kind of the unlocked chain; marks "CreatureInfo.es" dirty.
    void CurentUnlock(std::string value);

    // Stores `leader` for the page `map` (replacing in place, or appending); marks
    // "CreatureInfo.es" dirty.
    void addLeader(const std::string& map, const std::string& leader);
    // Returns the leader chosen for `map`, or none.
    const std::string* leaderOf(const std::string& map) const;
    // Tells whether the page `map` has a leader (is opened).
    bool hasLeader(const std::string& map) const { return leaderOf(map) != nullptr; }
    // Tells whether the kind `creatureID` was placed in this zone.
    bool isAdded(const std::string& creatureID) const;
    // Records the kind `creatureID` as placed; returns false (nothing changed) when it was.
    // Marks nothing.
    bool markAdded(const std::string& creatureID);

  private:
    friend void to_json(nlohmann::json& j, const ZoneInfoSaved& info);
    friend void from_json(const nlohmann::json& j, ZoneInfoSaved& info);

    std::string id;
    bool isUnLock = false;
    std::string curentUnlock;
};

// Writes {"id", "isUnLock", "leaderSelected": [{"key", "value"}...], "creatureAdded",
// "curentUnlock"}.
void to_json(nlohmann::json& j, const ZoneInfoSaved& info);
// Reads by the rules of SavedJson (pairs that are not two texts are dropped, logged); never
// throws and marks nothing.
void from_json(const nlohmann::json& j, ZoneInfoSaved& info);

}  // namespace Mub
