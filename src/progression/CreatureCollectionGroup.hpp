#pragma once

// One era of the creature album: the era's name and a row of slots that show its kinds in
// evolution order. The slots are laid out once when the album is built; an era with fewer
// kinds than slots leaves the extra slots as they are.

#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Label;
}

namespace Mub {

class ItemCreatureCollection;

class CreatureCollectionGroup : public engine::Component {
  public:
    // ID of the era's leader kind.
    std::string leaderID;
    std::vector<engine::Ref<ItemCreatureCollection>> items;
    // The era's name; optional.
    engine::Ref<engine::Label> nameEra;

    // Shows the era led by leaderID in the slots; an unknown leader changes nothing.
    void fill();
};

}  // namespace Mub
