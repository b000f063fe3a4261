#pragma once

// The creature album: every era's kinds in evolution order, in colour once unlocked and as a
// black silhouette before.

#include "core/Singleton.hpp"

namespace Mub {

class BoxCreatureCollection : public KepaEngine::Tools::Singleton<BoxCreatureCollection> {
  public:
    // Fills every era group and shows the album.
    void show();
};

}  // namespace Mub
