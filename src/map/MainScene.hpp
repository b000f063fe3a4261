#pragma once

// MainScene is the controller of the gameplay screen. It knows the chosen zone's map pages in
// order, shows the current one through one of its two MapLayers and slides to the next or
// previous page when the player drags the background sideways; it unlocks and enters zones,
// keeps the HUD's income-per-hour label current and shows the treasure after a long absence
// (a focus regained after long enough, or the timer service's TreasureBoxOfferEvent at start).
//
// Owns nothing but links: the layers, the tab strip, the treasure and the touch blocker are
// scene objects of the screen, held weakly (a test scene may lack any of them). A page drag
// goes idle -> dragging (allowDrag) -> releasing (movingMap, changingMap when the page turns)
// -> idle; drags that arrive while a release plays are ignored, and entering a zone ends any
// drag at once.

#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "core/Singleton.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class SceneObject;
}

namespace KepaEngine::Tools {
class KepaGroupTab;
}

namespace Mub {

class MapInstanceSaved;
class MapLayer;
class ZoneObject;

class MainScene : public KepaEngine::Tools::Singleton<MainScene>,
                  public KepaEngine::Tools::KpEventListener<AddCreatureEvent>,
                  public KepaEngine::Tools::KpEventListener<UnlockNewEra>,
                  public KepaEngine::Tools::KpEventListener<TreasureBoxOfferEvent> {
  public:
    // The id of the page slide and fade tweens.
    static constexpr const char* kMapMovingTween = "MapMoving";
    // Seconds of the page slide, and of the fade appended to it.
    static constexpr double kSlideSeconds = 0.25;
    // Width of a page in page units: a waiting page sits one width left or right.
    static constexpr float kPageWidth = 1080.0f;
    // The loose setting (followed by the zone ID) that keeps each zone's last map tab.
    static constexpr const char* kChooseMapKey = "ChooseMap";

    // The two page layers.
    std::vector<engine::Ref<MapLayer>> mapPool;
    // Drag distance (page units) that turns a page.
    float threshHoldDragLayerPage = 540.0f;
    // The map tab strip's tab group (none in a scene without the strip).
    engine::Ref<KepaEngine::Tools::KepaGroupTab> ChoseMapLayer;
    // The chosen zone's active maps in page order.
    std::vector<MapInstanceSaved*> MapObjects;
    // The treasure on the map; its parent is what moves onto the current page.
    engine::Ref<engine::SceneObject> boxTreasure;
    // Swallows touches while a page change plays; switched off when it ends.
    engine::Ref<engine::SceneObject> blockTouch;
    // The app lost focus and has not had it back.
    bool isMinized = false;
    // Where the incoming layer started when the drag began (x = -+1080, y = 0).
    engine::Vec2 cachePosDrag;
    // +1 when the finger moves right (previous page), -1 when it moves left (next page).
    int cacheSideDrag = 1;
    // The map shown by the layer that bound a map last (read by other screens).
    std::string currentMap;
    // Catalogue index of the kind that hatched last from an egg on either layer (-1 when
    // none): a merge far above it shakes the phone.
    int eggIndexLevel = -1;

    int CurrentIndexPool() const { return currentIndexPool; }
    int AnotherIndexPool() const { return currentIndexPool + 1 > 1 ? 0 : currentIndexPool + 1; }
    int CurrentPageMapLayer() const { return currentPageMapLayer; }
    // The layer showing the current page (nullptr before the scene is built).
    MapLayer* CurrentLayer() const;
    // The layer that waits off-screen or slides in (nullptr before the scene is built).
    MapLayer* AnotherLayer() const;
    // True while a page turn animates (presses on creatures are ignored).
    bool ChangingMap() const { return changingMap; }
    bool MovingMap() const { return movingMap; }
    // Stores the flag and refreshes the map tab buttons.
    void MovingMap(bool value);
    bool AllowDrag() const { return allowDrag; }
    // Stores the flag and refreshes the map tab buttons.
    void AllowDrag(bool value);
    // The page's merge counter changed: refresh the map tab buttons (holds no value).
    void MovingMub(bool value);

    // Unlocks `zone` when the player can pay for it, and enters it; false when it was bought
    // now or could not be paid (the not-enough box is shown then), true when it was already
    // unlocked. A zone the player has no record of is refused like an unpaid one.
    bool chooseZone(const ZoneObject& zone);
    // Jumps to page `index` of the chosen zone and stores it as the zone's tab; an index
    // past the pages shows the nearest page.
    void ChooseMap(int index);
    // Shows the current page on the current layer at once (nothing when the zone has no
    // page yet).
    void updateMapLayer();
    // One step of the page drag: `delta` is the finger's total movement since the press in
    // page units, `index` counts the drag events since the press (0 first); `EndDrag` is the
    // release. Does nothing while a release animation plays.
    void DragMapLayer(engine::Vec2 delta, int index, bool EndDrag);
    // Starts the check that shows the treasure once the game is ready.
    void showBoxTreasure();
    // Opens the HUD's magic case contents box from the treasure (nothing while the HUD has
    // no such box).
    void showBoxMagicCaseContain();
    // Writes the income per hour into the HUD (nothing without a HUD).
    void writeIncomePerHour();
    // Reads the chosen zone's active maps again, in catalogue page order.
    void refreshMapObjects();
    // Tells whether the treasure is on screen.
    bool TreasureShown() const;

    void OnKpEvent(AddCreatureEvent e) override;
    void OnKpEvent(UnlockNewEra e) override;
    void OnKpEvent(TreasureBoxOfferEvent e) override;

  protected:
    void onAwake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onApplicationFocus(bool focused) override;

    int currentIndexPool = 0;
    int currentPageMapLayer = 0;
    bool changingMap = false;
    bool movingMap = false;
    bool allowDrag = false;

  private:
    engine::Routine startUp();
    engine::Routine incomeRoutine();
    engine::Routine treasureRoutine();
    // Named place where the reward-advertisement box plugs in; it offers nothing yet.
    void tryShowBoxRewardAds();
    // Enables each map tab's button only while no drag or release is going on.
    void refreshTabButtons();
    void hideTreasure();
    // Puts the treasure's holder on the current layer.
    void attachTreasure();
    // Puts `front`'s panels above `back`'s, keeping each layer's own panel order.
    static void bringInFront(MapLayer& front, MapLayer& back);

    engine::RoutineHandle treasureCheck_;
};

// Builds the gameplay screen's map part under `ui`: the two page layers, the drag strip, the
// treasure, the map tab strip and the zone chooser.
MainScene* buildMainScene(engine::SceneObject& ui);

}  // namespace Mub
