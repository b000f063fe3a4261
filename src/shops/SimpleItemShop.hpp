#pragma once

// SimpleItemShop is a shop row with prices: one slot per payment way of the offer, in
// payment-way order, each showing its price: a currency's amount (after the layer's discount,
// short form) with the currency's picture, a store product's price, or "Watch" for a watched
// advertisement. A slot without a payment way is hidden, and so is every slot once the player
// holds as much of the item as its inventory limit allows (`soldOut` is shown instead).

#include <string>
#include <vector>

#include "shops/BaseItemShop.hpp"
#include "shops/PaymentUI.hpp"

namespace engine {
class SceneObject;
}

namespace Mub {

struct ItemWithQuantity;

class SimpleItemShop : public BaseItemShop {
  public:
    // One display slot per payment way, in payment-way order.
    std::vector<PaymentUI> exchanges;
    engine::Ref<engine::SceneObject> attachMent;
    // Shown instead of the prices once the item reached its limit; none to show nothing.
    engine::Ref<engine::SceneObject> soldOut;

    void setInfo(const ShopItemInfo& pInfo) override;

    // Returns the text price slot `way` shows for its first line `line` of `record`: a
    // currency's amount after the record's discount in short form, a store price ("$" after
    // the listed amount, or the store's own price text), or "Watch".
    static std::string priceText(const ShopItemInfo& record, int way, const ItemWithQuantity& line);
};

}  // namespace Mub
