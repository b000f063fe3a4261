#pragma once

// The box announcing a kind never reached before in the zone: its picture and name, the strip
// of the page's kinds with their progress, and one crystal flying into the HUD's counter. The
// first time the sixth kind is reached the starter kit is offered as the box closes.
//
// The component lives on an object that stays active while the dialog (`container`) opens and
// closes, so the crystal is paid even when the player closes the box before it flies. Every
// link may be missing (a test scene); show() then does what it still can.

#include <functional>
#include <string>

#include "core/Singleton.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/ui/Delegate.hpp"
#include "progression/PictureSlot.hpp"

namespace engine {
class Label;
class SceneObject;
class Sprite;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BoxCreatureInMap;
class ShopItemInfo;

class BoxUnlockNewCreature : public KepaEngine::Tools::Singleton<BoxUnlockNewCreature> {
  public:
    // The stored flag telling that the sixth kind was never reached yet (default true).
    static constexpr const char* kFirstUnlockMub6 = "FirstUnlockMub6";
    // Seconds before the crystal is paid and starts to fly.
    static constexpr double kCrystalDelay = 0.25;
    // Panel depth of the flying crystal: over the dialogs, so it is seen all the way to the
    // HUD, under the settings.
    static constexpr int kCrystalPanelDepth = 95;

    engine::Ref<KepaEngine::Tools::UIElement> container;
    engine::Ref<BoxCreatureInMap> boxCreatureInMap;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> nameCreature;
    // The box the new kind's picture is fitted into, in reference units.
    engine::Vec2 size{420.0f, 420.0f};
    // Where the crystal starts its flight.
    engine::Ref<engine::SceneObject> attachMentDiamond;
    // Opens the in-app package dialog on an offer; empty until that dialog exists, when the
    // starter kit is simply not offered.
    std::function<void(const ShopItemInfo&)> openPackageOffer;

    // Announces kind `kindId` (the zone's new highest kind): picture, name, the page's strip,
    // the crystal; an unknown kind still pays the crystal.
    void show(const std::string& kindId);
    // Offers the starter kit and unhooks itself from the dialog's close.
    void showStartedKit();
    // Tells whether the starter kit waits for the dialog to close.
    bool startedKitHooked() const { return startedKitHook_ != 0; }

  protected:
    void onDestroying() override;

  private:
    engine::Routine crystalRoutine();
    void flyCrystal();
    void unhookStartedKit();

    PictureSlot picture_;
    PictureSlot crystalPicture_;
    engine::Delegate<>::Id startedKitHook_ = 0;
};

}  // namespace Mub
