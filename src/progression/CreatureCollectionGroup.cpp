/*
 * Looks up the era's tree by leaderID and hands its name and kinds to slots that are already laid
 * out.
 */
#include "progression/CreatureCollectionGroup.hpp"

#include "data/catalogue/CreatureCollectionTree.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/ui/Label.hpp"
#include "progression/ItemCreatureCollection.hpp"

namespace Mub {

void CreatureCollectionGroup::fill() {
    const CreatureCollectionTree* tree = GameDatabase::Instance().getTreeByLeader(leaderID);
    if (tree == nullptr || tree->creatureLeader == nullptr) return;
    if (engine::Label* label = nameEra.get()) label->setText(tree->className.Value());
    std::vector<const CreatureItem*> kinds;
    tree->creatureLeader->getChild(kinds, items.size());
    // Both sizes bound the loop: 5 kinds and 6 slots fill slots 0 to 4, and an empty slot link is
    // passed over.
    for (std::size_t j = 0; j < kinds.size() && j < items.size(); ++j) {
        if (ItemCreatureCollection* slot = items[j].get()) slot->setInfo(kinds[j]);
    }
}

}  // namespace Mub
