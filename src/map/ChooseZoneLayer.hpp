#pragma once

// The zone chooser: every zone of the catalogue with its lock, price and tap factor; choosing
// one enters it through the main scene, then closes the panel. A locked zone the player can
// pay for is bought only once the player confirms it in the unlock box; one the player cannot
// pay for goes to the main scene at once, which says that coins are missing.
//
// A list dialog over ZoneItem rows, living hidden on the gameplay screen until the HUD opens
// it; its rows are made from the "ZoneItem" template and reused every time it opens.

#include "engine/scene/Ref.hpp"
#include "map/ZoneItem.hpp"
#include "ui/BaseBox.hpp"

namespace engine {
class SceneObject;
}

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BoxUnlockZone;
class ZoneObject;

class ChooseZoneLayer
    : public KepaEngine::Tools::BaseBox<ChooseZoneLayer, ZoneItem, const ZoneObject*> {
  public:
    // Depth of the chooser's panel: above the HUD, below the dialogs.
    static constexpr int kPanelDepth = 40;

    engine::Ref<KepaEngine::Tools::UIElement> container;
    // Asks before a zone is bought; none: bought at once.
    engine::Ref<BoxUnlockZone> confirmUnlock;

    // Lists all zones and shows the panel.
    void show();
    // Enters `zone` (after the unlock box, when it is a purchase the player can make).
    void onChooseZone(const ZoneObject& zone);
    // Enters `zone` through the main scene (which pays for a locked one), then closes the panel.
    void enterZone(const ZoneObject& zone);

  protected:
    void onAwake() override;
};

// Builds the hidden zone chooser, and its unlock box, under `parent`.
ChooseZoneLayer* buildChooseZoneLayer(engine::SceneObject& parent);

}  // namespace Mub
