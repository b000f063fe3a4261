#pragma once

// HUDManager is the in-game heads-up display: the coin, crystal and ticket counters, income
// per hour, boost timers, merge progress, the full-page icon, the guide's hand and the buttons
// that open the game's dialogs. It is mostly a switchboard that other parts of the game write
// to and open dialogs through.

#include <string>

#include "core/Singleton.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace Mub {

class BaseItemGame;
class CreatureInstanceSaved;
class CreatureItem;

class HUDManager : public KepaEngine::Tools::Singleton<HUDManager> {
  public:
    // Income per hour (written by the main scene).
    engine::Ref<engine::Label> quanityHour;

    // Opens the panel telling that the next page is full.
    void showBoxFullSlot();
    // True while that panel is open.
    bool isBoxFullSlotOpen() const;
    // Tells the player that `item` (coins or crystals) is missing; other items do nothing.
    void showBoxNotEnough(const BaseItemGame* item);
    // Offers the evolution bonus from `from` to `to` for the creature just made (with a
    // cool-down between offers).
    void showBoxEvo(const CreatureItem* from, const CreatureItem* to,
                    CreatureInstanceSaved* record);
    // Shows the evolution-pack button when the zone may take it.
    void checkEvolutionPack();
    // Adds the icons of running multiply-bonus and package offers.
    void checkExistMultiplyBonus();
    void checkExistPackage();
    // Fills the merge progress bar.
    void updateTimeMixing();
    // Shows or hides the full-page icon.
    void showFullSlotIcon(bool shown);
    // Hides the guide's hand.
    void hideHand();
    // Counted show/hide: `object` is shown only while no reason is held against it.
    void ActiveObject(engine::SceneObject* object, const std::string& reason, bool active);

    // Button handlers.
    void showBoxShopCreature();
    void showBoxCollectionCreature();
    void showChooseZoneLayer();
    void showBoxSetting();
    void SaveGame();
};

// Builds the HUD under `ui`.
HUDManager* buildHud(engine::SceneObject& ui);

}  // namespace Mub
