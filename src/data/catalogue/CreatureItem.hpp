#pragma once

// A creature kind: one node of an evolution tree. Two creatures of a kind merge into its
// child; the top kind of a page evolves onto the next page, where a kind with several
// children lets the player choose an era. The kind also carries its coin value per zone.
//
// The tree links (parentMap, parentCreature, RankChild) are rebuilt by the catalogue's
// initialisation from the maps and the children lists; they are the only fields written
// after loading. Walks over the tree assume it has no cycles, which loading guarantees.

#include <map>
#include <string>
#include <vector>

#include "data/catalogue/BaseItemGame.hpp"

namespace Mub {

class MapObject;

class CreatureItem : public BaseItemGame {
  public:
    // Makes a kind of category CREATURE with a coin value of "0" in "Zone1" to "Zone6".
    CreatureItem();

    // The map page the kind lives on; set by the map's initialisation.
    mutable const MapObject* parentMap = nullptr;
    // The kind this one evolves from; none for the root.
    mutable const CreatureItem* parentCreature = nullptr;
    // The kinds this one evolves into: none for a final kind, several where eras branch.
    std::vector<const CreatureItem*> creatureChilds;
    // Coin value per zone ID, as amount text (short forms allowed).
    std::map<std::string, std::string> goldAFKReward;
    // Depth in the tree below the root ("Mub1" is 0).
    mutable int RankChild = 0;

    std::string_view kindName() const override { return "CreatureItem"; }

    // Returns the coin value for `zoneID` in plain digits, or "0" when the zone has none.
    std::string getGoldAFK(const std::string& zoneID) const;
    // Points every child's parentCreature at this kind.
    void onInit() const;
    // Appends the parent, its parent and so on up to the root.
    void getParents(std::vector<const CreatureItem*>& list) const;
    // Appends this kind and its descendants in depth-first pre-order until `list` holds
    // `size` kinds; returns at once when it is already full.
    void getChild(std::vector<const CreatureItem*>& list, std::size_t size) const;
    // Returns the number of final kinds reachable from this one; 1 for a final kind.
    int countWayFromThisChild() const;
    // Sets RankChild to `startLevel` and numbers every descendant by its depth below it.
    void initRank(int startLevel) const;
};

}  // namespace Mub
