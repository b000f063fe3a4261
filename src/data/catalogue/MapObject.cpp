/*
 * Sets each kind's parentMap before running its onInit, so the page is known during that call;
 * null entries are skipped.
 */
#include "data/catalogue/MapObject.hpp"

#include "data/catalogue/CreatureItem.hpp"

namespace Mub {

void MapObject::onInit() const {
    for (const CreatureItem* creature : childCreatures) {
        if (creature == nullptr) continue;
        creature->parentMap = this;
        creature->onInit();
    }
}

}  // namespace Mub
