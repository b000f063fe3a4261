#pragma once

// A package standing on a map page, holding a creature: an egg. Its `id` is the package's
// catalogue ID and `creature` the kind that hatches from it (chosen from the package's
// upgrade level when it was placed, and changed by an egg-level upgrade). Saved like every
// instance, with "creature" added.

#include "data/player/CreatureInstanceSaved.hpp"

namespace Mub {

class PackageCreatureInstanceSaved : public CreatureInstanceSaved {
  public:
    PackageCreatureInstanceSaved() = default;
    // Makes a package numbered `pInstanceID` of the package kind `pId` holding `pCreature`.
    PackageCreatureInstanceSaved(std::string pInstanceID, std::string pId, std::string pCreature);

    // Catalogue ID of the creature inside.
    std::string creature;

    std::unique_ptr<CreatureInstanceSaved> clone() const override;
    const char* kindName() const override { return "PackageCreatureInstanceSaved"; }
    void writeJson(nlohmann::json& j) const override;
    void readJson(const nlohmann::json& j) override;

  protected:
    PackageCreatureInstanceSaved(const PackageCreatureInstanceSaved& other) = default;
};

}  // namespace Mub
