#pragma once

// The creature album: every era's kinds in evolution order, in colour once unlocked and as a
// black silhouette before. Opened from the HUD; the groups are filled afresh on every show.

#include <vector>

#include "core/Singleton.hpp"
#include "engine/scene/Ref.hpp"

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class CreatureCollectionGroup;

class BoxCreatureCollection : public KepaEngine::Tools::Singleton<BoxCreatureCollection> {
  public:
    std::vector<engine::Ref<CreatureCollectionGroup>> groups;
    engine::Ref<KepaEngine::Tools::UIElement> box;

    // Fills every era group and shows the album.
    void show();
    // Closes the album (bound to its close button).
    void cloase();
};

}  // namespace Mub
