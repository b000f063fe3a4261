#pragma once

// ItemShopUI is one row of the creature shop: the creature's picture, name and income in the
// chosen zone, how often it was bought there, one button per payment way (coins, crystals)
// with the price of the next one, and on the last row the button that buys by watching an
// advertisement. Its buttons raise the row's actions 0 (coins), 1 (crystals) and 2
// (advertisement) with the row's offer; the shop binds them to its buy calls.
//
// Holds weak links to its own widgets only; the offer points into the catalogue. Prices are
// worked out anew on every setInfo, so a refreshed row always shows what the next purchase
// costs.

#include <vector>

#include "data/catalogue/ShopItemInfo.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Label;
class SceneObject;
class Sprite;
}  // namespace engine

namespace Mub {

class ItemShopUI : public KepaEngine::Tools::BaseItem<ShopItemInfo> {
  public:
    // The most frames the advertisement button waits for its widgets to join a panel before
    // it is brought forward anyway.
    static constexpr int kBringForwardFrames = 100;

    engine::Ref<engine::Sprite> icon;
    // The box the creature's picture is fitted into, in reference units.
    engine::Vec2 iconSize{190.0f, 190.0f};
    engine::Ref<engine::Label> namelbl;
    engine::Ref<engine::Label> infoGold;
    engine::Ref<engine::Label> numberBought;
    // Price and currency picture per payment way, in payment-way order.
    std::vector<engine::Ref<engine::Label>> price;
    std::vector<engine::Ref<engine::Sprite>> iconExchange;
    engine::Ref<engine::SceneObject> btnAds;
    // The running bring-forward routine of btnAds.
    engine::RoutineHandle checkPanel;

    // Shows the offer: picture, name, income per second and purchases in the chosen zone, and
    // the next price of each payment way. An offer that does not sell a creature shows only
    // its name (logged).
    void setInfo(const ShopItemInfo& pInfo) override;
    // Shows or hides the advertisement button; a shown button is brought above the rest of
    // the list once its widgets are drawn by a panel (or after kBringForwardFrames frames).
    void showBtnAds(bool show);

  private:
    engine::Routine bringAdsForward();
};

// Builds one row of the shop on `row` (the template of the shop's list): a row card of
// 940 x 240 reference units and everything an ItemShopUI links to. Returns the row.
ItemShopUI& buildItemShopUI(engine::SceneObject& row);

}  // namespace Mub
