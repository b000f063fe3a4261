#pragma once

// The box announcing a kind never reached before in the zone: its picture and name, the strip
// of the page's kinds with their progress, and one crystal flying into the HUD's counter.

#include <string>

#include "core/Singleton.hpp"

namespace Mub {

class BoxUnlockNewCreature : public KepaEngine::Tools::Singleton<BoxUnlockNewCreature> {
  public:
    // Announces kind `kindId` (the zone's new highest kind).
    void show(const std::string& kindId);
};

}  // namespace Mub
