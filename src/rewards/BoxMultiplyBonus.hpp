#pragma once

// The multiply bonus: an in-app offer of six copies of one creature, made after an era is
// chosen and from the HUD's offer icons. Two times in three it is a timed offer that lasts
// 3 hours and survives restarts through its timer ("[MultiplyBonus]" + offer item + "/" +
// creature + "/" + zone); otherwise a one-time offer with no timer. Buying it puts six eggs
// holding the creature on the creature's page, however full the page is, and shows them.
//
// The component sits on the dialog's root, so it listens to the offer's timer only while the
// dialog is open: the countdown follows it, and its removal (the offer ran out) closes the
// dialog. A purchase that fails changes nothing.

#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "core/Singleton.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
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

class CreatureItem;
class ShopItemInfo;

class BoxMultiplyBonus : public KepaEngine::Tools::Singleton<BoxMultiplyBonus>,
                         public KepaEngine::Tools::KpEventListener<TimeEvent>,
                         public KepaEngine::Tools::KpEventListener<RemoveTimeEvent> {
  public:
    // Prefix of the offer timers.
    static constexpr const char* kTimerPrefix = "[MultiplyBonus]";
    // Seconds a timed offer lasts.
    static constexpr double kOfferSeconds = 10800.0;
    // Creatures the offer gives.
    static constexpr int kCopies = 6;

    // Pictures of the offered creature.
    std::vector<engine::Ref<engine::Sprite>> mubIcon;
    // Banner of the one-time offer.
    engine::Ref<engine::SceneObject> onetimeOffer;
    // Holds the countdown of the timed offer (its first label).
    engine::Ref<engine::SceneObject> boxTime;
    engine::Ref<engine::Label> price;
    engine::Ref<engine::Label> namePo;
    engine::Ref<KepaEngine::Tools::UIElement> container;
    // Shown while a purchase is under way.
    engine::Ref<engine::SceneObject> loading;
    // The box creature pictures are fitted into; taken from the first picture at the first
    // showing.
    engine::Vec2 cacheSizeIcon{0.0f, 0.0f};
    // The offer row shown, and its creature (catalogue entries, not owned).
    const ShopItemInfo* _info = nullptr;
    const CreatureItem* _creature = nullptr;
    // The offer timer this dialog follows ("" before any timed offer).
    std::string listentTime;

    // Returns the timer id of the offer `itemID` for `creatureID` in `zoneID`.
    static std::string timerID(const std::string& itemID, const std::string& creatureID,
                               const std::string& zoneID);

    // Opens the offer `info` for `creature`: the running timed offer when there is one, else a
    // new offer, timed two times in three. Nothing without an offer item or a creature.
    void showData(const ShopItemInfo& info, const CreatureItem& creature);
    // Buys the offer; on success places the six creatures, shows them, ends the offer and
    // closes the dialog.
    void buy();
    // Places the six creatures of a bought offer on the creature's page of the chosen zone,
    // each in the zone's egg, with no regard to how full the page is; returns how many.
    static int placeCopies(const CreatureItem& creature);

    void OnKpEvent(TimeEvent eventType) override;
    void OnKpEvent(RemoveTimeEvent eventType) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void bought();
    engine::Label* countdown() const;

    std::vector<PictureSlot> pictures_;
    bool buying_ = false;
};

}  // namespace Mub
