/*
 * Links creatures into a tree and walks it: onInit() sets the parentCreature links that
 * getParents() follows upwards, so it has to run first. The downward walks are recursive, skip
 * null children and need a tree without cycles.
 */
#include "data/CreatureItem.hpp"

#include "economy/UnitDefineLevelAmount.hpp"

namespace Mub {

CreatureItem::CreatureItem() {
    categoryItem = CategoryItem::CREATURE;
    for (const char* zone : {"Zone1", "Zone2", "Zone3", "Zone4", "Zone5", "Zone6"}) {
        goldAFKReward[zone] = "0";
    }
}

std::string CreatureItem::getGoldAFK(const std::string& zoneID) const {
    auto found = goldAFKReward.find(zoneID);
    if (found == goldAFKReward.end()) return "0";
    return amountTextDigits(found->second);
}

void CreatureItem::onInit() const {
    for (const CreatureItem* child : creatureChilds) {
        if (child != nullptr) child->parentCreature = this;
    }
}

void CreatureItem::getParents(std::vector<const CreatureItem*>& list) const {
    for (const CreatureItem* parent = parentCreature; parent != nullptr;
         parent = parent->parentCreature) {
        list.push_back(parent);
    }
}

// `size` caps the whole list, entries already in it included. Parents come before their children,
// so a cap of 3 may take one branch and never reach the next.
void CreatureItem::getChild(std::vector<const CreatureItem*>& list, std::size_t size) const {
    if (list.size() >= size) return;
    list.push_back(this);
    for (const CreatureItem* child : creatureChilds) {
        if (child != nullptr) child->getChild(list, size);
    }
}

// A leaf counts as one way, so the result is the number of leaves: a leaf child beside a child
// with two leaves gives 3.
int CreatureItem::countWayFromThisChild() const {
    int ways = 0;
    for (const CreatureItem* child : creatureChilds) {
        if (child != nullptr) ways += child->countWayFromThisChild();
    }
    return ways == 0 ? 1 : ways;
}

void CreatureItem::initRank(int startLevel) const {
    RankChild = startLevel;
    for (const CreatureItem* child : creatureChilds) {
        if (child != nullptr) child->initRank(startLevel + 1);
    }
}

}  // namespace Mub
