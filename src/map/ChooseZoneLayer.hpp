#pragma once

// The zone chooser: every zone of the catalogue with its lock, price and tap factor; choosing
// one unlocks (when paid) and enters it through the main scene, then closes the panel.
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

class ZoneObject;

class ChooseZoneLayer
    : public KepaEngine::Tools::BaseBox<ChooseZoneLayer, ZoneItem, const ZoneObject*> {
  public:
    // Depth of the chooser's panel: above the HUD, below the dialogs.
    static constexpr int kPanelDepth = 40;

    engine::Ref<KepaEngine::Tools::UIElement> container;

    // Lists all zones and shows the panel.
    void show();
    // Enters `zone` through the main scene, then closes the panel.
    void onChooseZone(const ZoneObject& zone);

  protected:
    void onAwake() override;
};

// Builds the hidden zone chooser under `parent`.
ChooseZoneLayer* buildChooseZoneLayer(engine::SceneObject& parent);

}  // namespace Mub
