#pragma once

// A map page. The same maps exist in every zone, in page order; each holds the creature kinds
// that live on it and the number of creatures at which the page counts as full. Its pictures
// are chosen by state: "BG" + the page's first kind, "Icon" + the page's leader, and its
// models "[Preview]" + the leader.

#include <vector>

#include "data/catalogue/BaseItemGame.hpp"

namespace Mub {

class CreatureItem;

class MapObject : public BaseItemGame {
  public:
    // The kinds that belong to this page.
    std::vector<const CreatureItem*> childCreatures;
    // Creatures (and eggs) at which the page counts as full.
    int limitSlot = 16;

    std::string_view kindName() const override { return "MapObject"; }

    // Points every kind's parentMap at this page and links each kind to its children.
    void onInit() const;
};

}  // namespace Mub
