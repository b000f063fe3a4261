/*
 * Searches the scene afresh on each call and caches nothing, trying slots before declared homes.
 */
#include "progression/HomeForItem.hpp"

#include <algorithm>

#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "progression/InventorySlot.hpp"

namespace Mub {

engine::SceneObject* HomeForItem::findHome(engine::Engine& engine, const std::string& itemID) {
    for (InventorySlot* slot : engine.findObjectsOfType<InventorySlot>()) {
        if (!slot->isLive()) continue;
        // Either ID suffices, so a slot still matches when the two differ.
        if (slot->ItemID() == itemID || slot->_info.itemID == itemID) return &slot->gameObject();
    }
    for (HomeForItem* home : engine.findObjectsOfType<HomeForItem>()) {
        if (!home->isLive()) continue;
        // Kept in a local because each call returns a new vector, and begin and end must come from
        // the same one.
        const std::vector<std::string> listed = home->itemRegisted();
        if (std::find(listed.begin(), listed.end(), itemID) != listed.end()) {
            return &home->gameObject();
        }
    }
    return nullptr;
}

}  // namespace Mub
