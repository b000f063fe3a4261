#pragma once

// A package placed on a page that holds a creature: an egg. What hatches depends on the
// package's upgrade level: `creatureExtra` lists one kind per level.

#include <vector>

#include "data/catalogue/CreatureItem.hpp"

namespace Mub {

class PackageCreatureObject : public CreatureItem {
  public:
    // Makes a package of category PACKAGE_CREATURE.
    PackageCreatureObject();

    // The kind that hatches at each upgrade level (index = level).
    std::vector<const CreatureItem*> creatureExtra;

    std::string_view kindName() const override { return "PackageCreatureObject"; }

    // Returns the kind that hatches at `level`, or none when the list has no such element.
    const CreatureItem* creatureAtLevel(int level) const;
};

}  // namespace Mub
