/*
 * Looks up the hatching kind by upgrade level within bounds: with three kinds, levels 0 to 2 give
 * an entry and -1 or 3 gives null.
 */
#include "data/catalogue/PackageCreatureObject.hpp"

namespace Mub {

PackageCreatureObject::PackageCreatureObject() {
    categoryItem = CategoryItem::PACKAGE_CREATURE;
}

const CreatureItem* PackageCreatureObject::creatureAtLevel(int level) const {
    if (level < 0 || static_cast<std::size_t>(level) >= creatureExtra.size()) return nullptr;
    return creatureExtra[static_cast<std::size_t>(level)];
}

}  // namespace Mub
