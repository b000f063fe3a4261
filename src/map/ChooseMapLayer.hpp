#pragma once

// ChooseMapLayer is the map tab strip at the bottom of the gameplay screen: one tab per
// opened map page of the chosen zone, in page order. Choosing a tab jumps the main scene to
// that page; the strip remembers the tab per zone ("ChooseMap" + zone ID) and selects it
// again once the game is ready. A new era adds its tab and, once the page release is over,
// selects it.
//
// Owns its entries (made from the "MapItemInstanced" template under its attachment) and the
// tab group's lists; the main scene reaches the group through its ChoseMapLayer link.

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "map/MapItemInstanced.hpp"
#include "ui/BaseBox.hpp"

namespace engine {
class Sprite;
}

namespace KepaEngine::Tools {
class KepaGroupTab;
}

namespace Mub {

class ChooseMapLayer
    : public KepaEngine::Tools::BaseBox<ChooseMapLayer, MapItemInstanced, MapInstanceSaved*>,
      public KepaEngine::Tools::KpEventListener<UnlockNewEra> {
  public:
    // Distance between the centres of two tabs (reference units).
    static constexpr float kTabSpacing = 180.0f;

    // The envelope behind the tabs, sized to fit them.
    engine::Ref<engine::Sprite> contentResize;
    engine::Ref<KepaEngine::Tools::KepaGroupTab> tabs;

    // Binds the chosen zone's opened maps to the tabs, fits the envelope and rebuilds the tab
    // group (the chosen tab stays as it was).
    void refresh();
    // Selects the stored tab of the chosen zone (0, stored again, when it is past the tabs).
    void selectStoredTab();

    void OnKpEvent(UnlockNewEra e) override;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Routine enableRoutine();
    engine::Routine selectAfterRelease(std::string mapID);
};

// Builds the strip under `parent`, its panel at `panelDepth`, along the bottom of the screen.
ChooseMapLayer* buildChooseMapLayer(engine::SceneObject& parent, int panelDepth);

}  // namespace Mub
