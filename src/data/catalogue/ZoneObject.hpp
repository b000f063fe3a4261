#pragma once

// A zone: its own world of map pages, unlocked for coins. It names its coin bank item, its
// creature shop and its packages ("Default" is the zone's egg), and how much an automatic
// payment of its creatures is multiplied by.

#include <string>
#include <vector>

#include "data/catalogue/BaseItemGame.hpp"

namespace Mub {

class PackageCreatureObject;
class ShopDatabase;

// One package of a zone under its role name ("Default" for the egg).
struct PackageInZone {
    std::string id;
    const PackageCreatureObject* package = nullptr;
};

class ZoneObject : public BaseItemGame {
  public:
    std::vector<PackageInZone> packages;
    // The zone's bank item; its ID names the zone's bank timer.
    const BaseItemGame* coinBank = nullptr;
    // The shop holding one row per creature kind of the zone.
    const ShopDatabase* shopCreature = nullptr;
    // Coins to unlock the zone, as amount text.
    std::string moneyToUnlock = "0";
    // Multiplier of the creatures' automatic payments in this zone.
    int factorTap = 1;

    std::string_view kindName() const override { return "ZoneObject"; }

    // Returns the first package entry named `id`, or none.
    const PackageInZone* getPackage(const std::string& id) const;
};

}  // namespace Mub
