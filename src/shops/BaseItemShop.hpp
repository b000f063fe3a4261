#pragma once

// BaseItemShop is the base of every shop row: it shows the sold item's picture, name and
// description, and the bonus badge ("+10% Bonus") when the row's bonus is above 0.
//
// With `independence` set it is a single shop button instead of a row of a layer: once the
// game is ready ("Main") it finds its own offer (the item `itemName` in the shop `nameShop`)
// and shows it, and its button buys it with buySelfWayOne: by store purchase, by watching an
// advertisement, or with currency. The button of the "BlockADS" offer is switched off once
// anything blocks advertisements, and right after it was bought.
//
// Holds weak links to its own widgets only; the record is a copy of a catalogue offer. A
// button whose shop or offer is missing keeps what it showed.

#include <string>

#include "data/catalogue/ShopItemInfo.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace Mub {

class BaseItemShop : public KepaEngine::Tools::BaseItem<ShopItemInfo> {
  public:
    // A single shop button that loads its own offer.
    bool independence = false;
    // For `independence`: the catalogue shop to look in (its exact name) and the item sold.
    std::string nameShop;
    std::string itemName;
    engine::Ref<engine::Sprite> icon;
    // The box the item's picture is fitted into, in reference units; (0, 0) takes the size the
    // icon had when it was first filled.
    engine::Vec2 iconSize{0.0f, 0.0f};
    engine::Ref<engine::Label> nameItem;
    engine::Ref<engine::Label> des;
    engine::Ref<engine::Label> bonuslabel;
    // The button that buys this row or single button; switched off for a "BlockADS" offer
    // once advertisements are blocked.
    engine::Ref<engine::Button> buttonBuy;
    // The running wait-then-load routine of a single shop button.
    engine::RoutineHandle checkStateRoutine;

    // Shows the offer: badge, picture, description and name.
    void setInfo(const ShopItemInfo& pInfo) override;
    // Buys this single button's own offer with its first payment way (see the class comment);
    // nothing before an offer was loaded. A store purchase or advertisement that fails gives
    // nothing; a currency short takes nothing and shows the HUD's not-enough reaction.
    void buySelfWayOne();
    // Returns the bonus fraction of `record` (0 without a bonus hook).
    static float bonusOf(const ShopItemInfo& record);
    // Returns the badge text of `bonus`: "+" and the whole percent and "% Bonus".
    static std::string bonusText(float bonus);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Routine autoLoad();
    // Switches the buy button off when this is the "BlockADS" offer and advertisements are
    // blocked.
    void checkBlockAds();
    void disableButton();
};

}  // namespace Mub
