#pragma once

// MainScene is the controller of the gameplay screen. It knows the chosen zone's map pages in
// order, shows the current one through one of its two MapLayers and slides to the next or
// previous page when the player drags the background sideways; it unlocks and enters zones,
// keeps the HUD's income-per-hour label current and shows the treasure after a long absence.

#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "core/Singleton.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class SceneObject;
}

namespace Mub {

class MapInstanceSaved;
class MapLayer;
class ZoneObject;

class MainScene : public KepaEngine::Tools::Singleton<MainScene>,
                  public KepaEngine::Tools::KpEventListener<AddCreatureEvent>,
                  public KepaEngine::Tools::KpEventListener<UnlockNewEra> {
  public:
    // Drag distance (page units) that turns a page.
    float threshHoldDragLayerPage = 540.0f;
    // The two page layers.
    std::vector<engine::Ref<MapLayer>> mapPool;
    // The chosen zone's active maps in page order.
    std::vector<MapInstanceSaved*> MapObjects;

    int CurrentIndexPool() const { return currentIndexPool; }
    int AnotherIndexPool() const { return currentIndexPool + 1 > 1 ? 0 : currentIndexPool + 1; }
    int CurrentPageMapLayer() const { return currentPageMapLayer; }
    // The layer showing the current page (nullptr before the scene is built).
    MapLayer* CurrentLayer() const;
    // True while a page turn animates (presses on creatures are ignored).
    bool ChangingMap() const { return changingMap; }
    bool MovingMap() const { return movingMap; }
    void MovingMap(bool value);
    bool AllowDrag() const { return allowDrag; }
    void AllowDrag(bool value);
    // The page's merge counter changed: refresh the map tab buttons.
    void MovingMub(bool value);

    // Unlocks `zone` when the player can pay for it, and enters it; false when it was bought
    // now or could not be paid, true when it was already unlocked.
    bool chooseZone(const ZoneObject& zone);
    // Jumps to page `index` of the chosen zone.
    void ChooseMap(int index);
    // Shows the current page on the current layer at once.
    void updateMapLayer();
    // One step of the page drag: `delta` is the finger's total movement in page units.
    void DragMapLayer(engine::Vec2 delta, int index, bool EndDrag);
    // Starts the check that shows the treasure.
    void showBoxTreasure();
    // Writes the income per hour into the HUD.
    void writeIncomePerHour();

    void OnKpEvent(AddCreatureEvent e) override;
    void OnKpEvent(UnlockNewEra e) override;

  protected:
    int currentIndexPool = 0;
    int currentPageMapLayer = 0;
    bool changingMap = false;
    bool movingMap = false;
    bool allowDrag = false;
};

// Builds the gameplay screen's map part under `ui`: the two page layers, the drag strip, the
// treasure, the map tab strip and the zone chooser.
MainScene* buildMainScene(engine::SceneObject& ui);

}  // namespace Mub
