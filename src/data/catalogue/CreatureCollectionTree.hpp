#pragma once

// An era: the branch of the evolution tree that lives on one map page, starting at its leader
// kind. Its first `amountCreature` kinds in pre-order are the page's kinds; the era has a
// localised name and a merge effect played on its page.

#include "engine/assets/AssetReference.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

class CreatureItem;
class MapObject;

struct CreatureCollectionTree {
    const CreatureItem* creatureLeader = nullptr;
    const MapObject* map = nullptr;
    // Localised era name.
    mutable KepaEngine::Tools::LocalizedString className;
    // Number of kinds of the era's page.
    int amountCreature = 6;
    // Object template of the merge effect.
    engine::AssetReference mixingEffect;
};

}  // namespace Mub
