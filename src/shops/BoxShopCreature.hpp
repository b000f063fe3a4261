#pragma once

// BoxShopCreature is the creature shop: the chosen zone's creatures up to four unlocked kinds
// below the best one reached, each bought with coins, with crystals or by watching an
// advertisement. A bought creature arrives as the zone's egg holding it, on the page the
// creature belongs to (whichever page is on screen), and the shop then shows the new prices.
//
// Owns its rows (ItemShopUI, made from the "ShopCreatureRow" template under the list) and
// links to its panel (`container`). Purchase counts are kept per zone and payment way in the
// player's creature records ("CreatureInfo.es"); advertisement purchases are not counted.
//
// Contract: a purchase either pays and gives, or does neither: a full page (more than 15
// creatures and eggs) refuses every way through the HUD's full-page panel, saying that this
// page is full; too little currency shows the HUD's not-enough reaction for it, and a page or
// egg kind that cannot be found refuses (logged) before anything is paid. Main thread only;
// every other singleton is asked for through Instance() and may be missing (a test scene).

#include <any>
#include <string>

#include "data/catalogue/ShopItemInfo.hpp"
#include "engine/scene/Ref.hpp"
#include "shops/ItemShopUI.hpp"
#include "ui/BaseBox.hpp"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class CreatureItem;
class MapInstanceSaved;

class BoxShopCreature
    : public KepaEngine::Tools::BaseBox<BoxShopCreature, ItemShopUI, ShopItemInfo> {
  public:
    // The template every row is made from.
    static constexpr const char* kRowTemplate = "ShopCreatureRow";
    // More creatures and eggs than this on the creature's page refuse the purchase.
    static constexpr int kPageLimit = 15;
    // How many unlocked kinds at the top of the zone's chain are not for sale.
    static constexpr int kHiddenUnlocked = 4;
    // With more rows than this the list opens at its end, where the newest creatures are.
    static constexpr int kRowsOnScreen = 5;
    // The advertisement placement of a purchase.
    static constexpr const char* kAdsPlacement = "BuyCreature";

    // Returns the price (plain digits) of the next `creature` bought in the chosen zone:
    // `indexWay` 0 in coins (after the creature discount in force), any other value in
    // crystals; `numberBought` is how often that way bought it in the zone. Reads the chosen
    // zone and the discount from the game manager and the incomes from the catalogue, and
    // applies the economy's price rule (MubUltis::creaturePrice); without a game manager the
    // zone is "Zone1" and there is no discount. A null creature costs "0".
    static std::string calculateCreaturePrice(int indexWay, int numberBought,
                                              const CreatureItem* creature);

    // The dialog's panel, shown through it.
    engine::Ref<KepaEngine::Tools::UIElement> container;
    // The ribbon title, written again on every opening (the language may have changed).
    engine::Ref<engine::Label> title;
    // The way of the purchase under way: 0 coins, 1 crystals, 2 advertisement.
    int cacheWayBuy = 0;

    // Opens the shop on the chosen zone's offer, the list at its end when it is long.
    void show();
    // Lists the offered creatures and shows the advertisement button on the last row when an
    // advertisement is ready.
    void reloadData();
    // Buys the offer's creature with coins (way 0), crystals (way 1) or an advertisement;
    // `data` holds the row's ShopItemInfo (anything else is ignored).
    void buyWay1(const std::any& data);
    void buyWay2(const std::any& data);
    void buyWay3(const std::any& data);
    // Pays the next price of way `index` (0 or 1), then claims; pays nothing when the player
    // has too little (the HUD's not-enough reaction instead).
    void buy(const ShopItemInfo& data, int index);
    // Gives the creature: the zone's egg holding it on the creature's page, counted under
    // cacheWayBuy when that is 0 or 1; gives nothing on a full page.
    void claim(const ShopItemInfo& data);

  protected:
    void onAwake() override;

  private:
    // Returns the creature's page in the chosen zone's saved world, or none.
    MapInstanceSaved* pageOf(const CreatureItem& creature) const;
    // Tells whether the page holds more creatures and eggs than kPageLimit.
    bool isFull(const MapInstanceSaved& page) const;
    // Returns the creature of a purchase that can be placed, after the page checks: none
    // (with the HUD's full-page panel on a full page) when it cannot.
    const CreatureItem* placeableCreature(const std::any& data, const ShopItemInfo*& offer);
    void bindActions();
};

// Builds the creature shop under `ui` (panel depth 60), hidden until opened, and registers
// the row template with the engine.
BoxShopCreature* buildBoxShopCreature(engine::SceneObject& ui);

}  // namespace Mub
