#pragma once

// BoxUpgrade is the upgrade dialog: one row per visible offer of the catalogue shop
// "ShopUpgrade" (with the chosen zone appended when the catalogue has such a shop), each
// showing the next level's price and what it changes. Buying pays the row's first payment
// way as every shop layer does (nothing is taken when a currency is short) and then raises
// the upgrade's level by one in place of giving the item; the rows are listed again, so the
// bought row shows the next price and text at once. An upgrade at its offer's limit can no
// longer be bought: its row shows "MAX", and a purchase asked for anyway takes nothing.
//
// Opening the dialog (show) lists it once the game is ready ("Main"); being switched on by
// itself does not. Owns its rows (made from the "UpgradeRow" template); links to its panel.
// Main thread only.

#include <any>

#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "shops/BaseLayerShop.hpp"
#include "shops/ItemUpgradeUI.hpp"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BoxUpgrade : public BaseLayerShop<ItemUpgradeUI> {
  public:
    static constexpr const char* kRowTemplate = "UpgradeRow";
    static constexpr const char* kShopName = "ShopUpgrade";

    // The dialog's panel, shown through it. (The layer's own `container`, the object a
    // common shop would scroll to, is not used by this dialog.)
    engine::Ref<KepaEngine::Tools::UIElement> container;
    // The ribbon title, written again on every opening (the language may have changed).
    engine::Ref<engine::Label> title;

    // Opens the dialog and lists the upgrades once the game is ready, the list at its top.
    void show();
    // Buys the row's next level (`data` holds its ShopItemInfo) as every layer buys; refused,
    // taking nothing (logged), when the upgrade is already at its limit.
    void buyWayOne(const std::any& data) override;
    // Raises the bought upgrade's level in the chosen zone by one (an upgrade the player
    // does not hold yet is given first, so its module hears of it at every start), plays the
    // purchase sound and lists the rows again. `bonus` does not apply to a level.
    void claimItem(const BaseItemGame* item, float bonus) override;

  protected:
    void onEnable() override {}

  private:
    engine::Routine waitThenReload();
};

// Builds the upgrade dialog under `ui` (panel depth 68), hidden until opened, registers its
// row template, and hands it to the screen's HUD (its upgrade button opens it).
BoxUpgrade* buildBoxUpgrade(engine::SceneObject& ui);

}  // namespace Mub
