#pragma once

// The zone chooser: every zone of the catalogue with its lock, price and tap factor; choosing
// one unlocks (when paid) and enters it through the main scene.

#include "core/Singleton.hpp"

namespace Mub {

class ZoneObject;

class ChooseZoneLayer : public KepaEngine::Tools::Singleton<ChooseZoneLayer> {
  public:
    // Lists all zones and shows the panel.
    void show();
    // Enters `zone` through the main scene, then closes the panel.
    void onChooseZone(const ZoneObject& zone);
};

}  // namespace Mub
