/*
 * Refreshes the album's groups before opening its box, and closes the box again.
 */
#include "progression/BoxCreatureCollection.hpp"

#include "progression/CreatureCollectionGroup.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

void BoxCreatureCollection::show() {
    // Filled before the box shows, so it opens on current contents.
    for (const engine::Ref<CreatureCollectionGroup>& group : groups) {
        if (CreatureCollectionGroup* live = group.get()) live->fill();
    }
    if (KepaEngine::Tools::UIElement* element = box.get()) element->show();
}

void BoxCreatureCollection::cloase() {
    if (KepaEngine::Tools::UIElement* element = box.get()) element->close();
}

}  // namespace Mub
