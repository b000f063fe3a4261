/*
 * Fills the price slots of a shop row from the payment ways of its offer. setInfo runs the base
 * fill, then gives slot k the first line of way k, with priceText choosing the wording by the
 * line's kind. The sold-out check comes last and overrides what the loop showed. Slots and the
 * sold-out note are switched both on and off, so a row can be filled again with another offer.
 */
#include "shops/SimpleItemShop.hpp"

#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "economy/objExtend.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "shops/ShopPurchase.hpp"
#include "shops/ShopText.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

std::string SimpleItemShop::priceText(const ShopItemInfo& record, int way,
                                      const ItemWithQuantity& line) {
    if (line.IAP()) {
        // The store's own price text wins; with no game, or an empty answer, the listed amount is
        // used.
        if (GameManager* game = GameManager::Instance()) {
            const std::string local = game->localizedPrice(shopbuy::productIdOf(record.itemSell));
            if (!local.empty()) return local;
        }
        return line.quantity + "$";
    }
    if (line.WATCH_ADS()) return shoptext::text("shop.watch");
    // A discount of 0.2 gives 80 percent, so a listed 500 is scaled to 400 before shortening; with
    // no discount handler the full amount stands.
    const int percent = record.discountEvent
                            ? shopbuy::percentAfterDiscount(record.discountEvent(record, way, 0))
                            : 100;
    return KepaEngine::Tools::objExtend::ToKMBTA(shopbuy::scaled(line.quantity, percent));
}

void SimpleItemShop::setInfo(const ShopItemInfo& pInfo) {
    BaseItemShop::setInfo(pInfo);
    const std::vector<PaymentWay> ways = pInfo.getCurrentPrice();
    for (std::size_t k = 0; k < exchanges.size(); ++k) {
        PaymentUI& slot = exchanges[k];
        engine::SceneObject* holder = slot.container.get();
        // A way without lines is treated like a missing one, since front() below needs at least
        // one line.
        if (k >= ways.size() || ways[k].exchangeItems.empty()) {
            if (holder != nullptr) holder->setActive(false);
            continue;
        }
        if (holder != nullptr) holder->setActive(true);
        const ItemWithQuantity& line = ways[k].exchangeItems.front();
        if (engine::Label* price = slot.price.get()) {
            price->setText(priceText(pInfo, static_cast<int>(k), line));
        }
        engine::Sprite* picture = slot.icon.get();
        const bool currency = line.Normal();
        std::string address;
        if (currency && line.item != nullptr) {
            if (const auto* info = line.item->getSpriteInfoForState("Default")) {
                address = info->Icon.address();
            }
        }
        if (picture != nullptr) {
            // The size is taken before the picture is fitted below and then kept, so later fills
            // use the original box and not the size of an already fitted picture.
            if (slot.iconBox.x <= 0.0f || slot.iconBox.y <= 0.0f) slot.iconBox = picture->size();
            picture->setSpriteName(address);
            picture->gameObject().setActive(!address.empty());
            if (!address.empty()) {
                KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(picture,
                                                                               slot.iconBox);
            }
        }
        if (engine::Label* price = slot.price.get()) {
            engine::Vec3 at = price->gameObject().localPosition();
            at.x = address.empty() ? 0.0f : slot.priceXWithIcon;
            price->gameObject().setLocalPosition(at);
        }
    }
    // An item held up to its limit cannot be bought again.
    const bool full = shopbuy::reachedLimit(pInfo.itemSell);
    // This must follow the loop, which switches the slots of existing ways back on.
    if (full) {
        for (PaymentUI& slot : exchanges) {
            if (engine::SceneObject* holder = slot.container.get()) holder->setActive(false);
        }
    }
    if (engine::SceneObject* note = soldOut.get()) note->setActive(full);
}

}  // namespace Mub
