#pragma once

// ZoneItem is one row of the zone chooser: the zone's picture, name and tap factor, and a
// marker on the zone the player is in. While the player has not bought the zone it shows the
// lock and the price, and marks the zone once the player has the coins for it (following the
// coins while the row is shown); an open zone says so where the price was. Its first action
// (the row's button) hands the zone to the chooser.

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "economy/BigAmount.hpp"
#include "engine/scene/Ref.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Engine;
class Label;
class SceneObject;
class Sprite;
}  // namespace engine

namespace Mub {

class ZoneObject;

// Returns the coins `zone` costs to unlock (0 for a free zone or unreadable text).
BigAmount zoneUnlockPrice(const ZoneObject& zone);
// Tells whether the player has not unlocked `zone` yet (true when it has no progress record).
bool isZoneLocked(const ZoneObject& zone);
// Tells whether `zone` is locked, costs something and the player owns at least that many coins.
bool canAffordZone(const ZoneObject& zone);

class ZoneItem : public KepaEngine::Tools::BaseItem<const ZoneObject*>,
                 public KepaEngine::Tools::KpEventListener<GameDatabaseInventoryEvent> {
  public:
    // The name of the row's registered template.
    static constexpr const char* kTemplate = "ZoneItem";
    // Colour of the price of a zone the player can pay for.
    static constexpr engine::Color kAffordableColor{0.16f, 0.55f, 0.2f, 1.0f};

    engine::Ref<engine::Label> nameZone;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::SceneObject> uRhere;
    engine::Ref<engine::SceneObject> layerNotUnlocked;
    engine::Ref<engine::Label> factorTap;
    engine::Ref<engine::Label> price;
    // Said instead of the price once the zone is open.
    engine::Ref<engine::Label> unlockedNote;
    // Shown on a locked zone the player has the coins for.
    engine::Ref<engine::SceneObject> affordableMark;

    // Shows `pInfo`: marker, price or open note, tap factor, lock and mark, picture and name.
    void setInfo(const ZoneObject* const& pInfo) override;
    // Shows the price, the open note and the affordable mark for the coins owned now.
    void showLockState();

    void OnKpEvent(GameDatabaseInventoryEvent event) override;

  protected:
    void onEnable() override;
    void onDisable() override;
};

// Registers the row's template ("ZoneItem") with `engine`, when it is not there yet.
void registerZoneItemTemplate(engine::Engine& engine);

}  // namespace Mub
