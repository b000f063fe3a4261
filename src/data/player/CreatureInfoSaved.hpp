#pragma once

// What the player has of one creature kind (or package): whether it was discovered, the
// upgrade level (for a package: which creature hatches), and how often it was bought per zone
// and payment way of the creature shop.
//
// Saved as part of "Data" in "CreatureInfo.es". The setters of IsUnLock and Level mark that
// file dirty, and so does BoughtNumber when it adds the chosen zone's counts.
//
// boughtNumberVariant is the former single purchase counter: a new record carries a fresh
// pair, which the start-up repair moves into boughtNumberVariants under the chosen zone and
// clears. A record read from a save without it has none, so a migrated record is never
// migrated again. Count arrays always hold exactly two counts (a saved array of another
// length is padded with 0 or cut, logged).

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Mub {

class CreatureInfoSaved {
  public:
    using Counts = std::array<int, 2>;

    CreatureInfoSaved() = default;
    // Makes the new record of the kind `pId`, discovered or not, carrying a fresh pair of
    // former counts; marks nothing.
    CreatureInfoSaved(std::string pId, bool pUnlocked);

    // Catalogue kind ID.
    std::string id;
    // The former single counter; none once moved.
    std::optional<Counts> boughtNumberVariant;
    // Purchase counts per zone ID, one per payment way of the creature shop.
    std::map<std::string, Counts> boughtNumberVariants;

    bool IsUnLock() const { return isUnLock; }
    // Sets whether the kind is discovered; marks "CreatureInfo.es" dirty.
    void IsUnLock(bool value);
    int Level() const { return level; }
    // Sets the upgrade level; marks "CreatureInfo.es" dirty.
    void Level(int value);

    // Returns the sum of the chosen zone's two counts, first adding a pair of zeros for that
    // zone (and marking "CreatureInfo.es" dirty) when it has none.
    int BoughtNumber();
    // Returns every zone's counts.
    std::map<std::string, Counts>& BoughtNumberVariant() { return boughtNumberVariants; }

  private:
    friend void to_json(nlohmann::json& j, const CreatureInfoSaved& info);
    friend void from_json(const nlohmann::json& j, CreatureInfoSaved& info);

    bool isUnLock = false;
    int level = 0;
};

// Writes {"id", "isUnLock", "level", "boughtNumberVariant" (null when none),
// "boughtNumberVariants": {zone: [a, b]}}.
void to_json(nlohmann::json& j, const CreatureInfoSaved& info);
// Reads by the rules of SavedJson; never throws and marks nothing.
void from_json(const nlohmann::json& j, CreatureInfoSaved& info);

}  // namespace Mub
