#pragma once

// The three layers of the common shop: coins (LayerShopGold, the shop "ShopGold"), crystals
// (LayerShopCrystal, "ShopCrystal") and boosters (LayerShopBooster, "ShopBooster"). Each is a
// BaseLayerShop with a background card (`boxOut`) that is fitted around the layer's header
// and rows each time the layer is enabled and after every listing, so the common dialog can
// stack the layers one under the other. A layer counts as listed (isInitDone) from its first
// listing on.
//
// The crystal layer gives its rows the saved crystal bonus ("BonusCrystal", a fraction the VIP
// raises): its rows wear the "+10% Bonus" badge and show and give 10 % more.

#include "engine/scene/Ref.hpp"
#include "shops/BaseLayerShop.hpp"
#include "shops/SimpleItemShop.hpp"

namespace engine {
class SceneObject;
class Sprite;
}  // namespace engine

namespace Mub {

class LayerShopFramed : public BaseLayerShop<SimpleItemShop> {
  public:
    // Room left around the header and rows inside the card, in reference units.
    static constexpr float kPadding = 24.0f;

    // The card behind the layer.
    engine::Ref<engine::Sprite> boxOut;
    // The layer's title above its rows; none for a layer without one.
    engine::Ref<engine::SceneObject> header;

    void reload() override;
    // Fits `boxOut` around the header and the active rows (nothing without a card or rows).
    void resizeBoxOut();

  protected:
    void onEnable() override;
};

class LayerShopGold : public LayerShopFramed {};

class LayerShopCrystal : public LayerShopFramed {
  public:
    // Returns the saved crystal bonus "BonusCrystal" (0 when none is saved).
    float getBonusForItem(const ShopItemInfo& item) override;
};

class LayerShopBooster : public LayerShopFramed {};

}  // namespace Mub
