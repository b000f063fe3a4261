/*
 * Implements the evolution tree's links and walks, plus the coin value lookup per zone. onInit
 * derives the upward links from the children lists, and getParents follows them, so parents must
 * be linked first. The downward walks recurse through creatureChilds and skip null children.
 */
#include "data/catalogue/CreatureItem.hpp"

#include "economy/UnitDefineLevelAmount.hpp"

namespace Mub {

CreatureItem::CreatureItem()
    : goldAFKReward{{"Zone1", "0"}, {"Zone2", "0"}, {"Zone3", "0"},
                    {"Zone4", "0"}, {"Zone5", "0"}, {"Zone6", "0"}} {
    categoryItem = CategoryItem::CREATURE;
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

void CreatureItem::getChild(std::vector<const CreatureItem*>& list, std::size_t size) const {
    // The shared list is the counter: with children B (child D) and C under A, size 3 gives A, B,
    // D and leaves C out.
    if (list.size() >= size) return;
    list.push_back(this);
    for (const CreatureItem* child : creatureChilds) {
        if (child != nullptr) child->getChild(list, size);
    }
}

int CreatureItem::countWayFromThisChild() const {
    int ways = 0;
    for (const CreatureItem* child : creatureChilds) {
        if (child != nullptr) ways += child->countWayFromThisChild();
    }
    // A sum of 0 means no children, so the kind counts itself as one final kind.
    return ways == 0 ? 1 : ways;
}

void CreatureItem::initRank(int startLevel) const {
    RankChild = startLevel;
    for (const CreatureItem* child : creatureChilds) {
        if (child != nullptr) child->initRank(startLevel + 1);
    }
}

}  // namespace Mub
