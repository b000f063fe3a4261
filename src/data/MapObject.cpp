/*
 * Points each creature of the map back to it, then has it link its children.
 */
#include "data/MapObject.hpp"

#include "data/CreatureItem.hpp"

namespace Mub {

void MapObject::onInit() const {
    for (const CreatureItem* creature : childCreatures) {
        if (creature == nullptr) continue;
        creature->parentMap = this;
        creature->onInit();
    }
}

}  // namespace Mub
