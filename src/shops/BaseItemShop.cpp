/*
 * Fills a shop row from an offer and lets a standalone button load and sell its own. A layer's row
 * is only handed its record through setInfo, while a standalone button goes from onEnable through
 * autoLoad to the same setInfo and then checks the advertisement block. Buying and that check both
 * read `_info`, so they do nothing while it has no item. Store and advertisement purchases finish
 * later in callbacks; currency purchases finish within the call.
 */
#include "shops/BaseItemShop.hpp"

#include <utility>
#include <vector>

#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "shops/ShopPurchase.hpp"
#include "shops/ShopText.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

namespace {

void setRowLabel(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get()) l->setText(text);
}

// The item's "Default" picture address, or "" without one.
std::string defaultPictureOf(const BaseItemGame* item) {
    const auto* picture = item != nullptr ? item->getSpriteInfoForState("Default") : nullptr;
    return picture != nullptr ? picture->Icon.address() : std::string();
}

}  // namespace

float BaseItemShop::bonusOf(const ShopItemInfo& record) {
    // The hook is optional; without one the result is 0, which hides the badge in setInfo.
    return record.bonusForItem ? record.bonusForItem(record) : 0.0f;
}

std::string BaseItemShop::bonusText(float bonus) {
    const float percent = bonus * 100.0f;
    // The cast drops the fraction: 0.125 gives 12.5 and shows as 12.
    return shoptext::text("shop.bonus", std::to_string(static_cast<int>(percent)));
}

void BaseItemShop::setInfo(const ShopItemInfo& pInfo) {
    BaseItem::setInfo(pInfo);
    if (engine::Label* badge = bonuslabel.get()) {
        const float bonus = bonusOf(pInfo);
        // A ribbon under the badge's text comes and goes with it.
        badge->gameObject().setActive(bonus > 0.0f);
        if (bonus > 0.0f) badge->setText(bonusText(bonus));
    }
    if (engine::Sprite* picture = icon.get()) {
        // The box is measured once and then kept, so later pictures are fitted into the original
        // box and not into whatever size the previous picture left.
        if (iconSize.x <= 0.0f || iconSize.y <= 0.0f) iconSize = picture->size();
        picture->setSpriteName(defaultPictureOf(pInfo.itemSell));
        KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(picture, iconSize);
    }
    if (pInfo.itemSell != nullptr) setRowLabel(des, pInfo.itemSell->Desc());
    setRowLabel(nameItem, pInfo.LabelName());
}

void BaseItemShop::onEnable() {
    if (independence) checkStateRoutine = startRoutine(autoLoad());
}

void BaseItemShop::onDisable() {
    stopRoutine(checkStateRoutine);
}

engine::Routine BaseItemShop::autoLoad() {
    // Readiness is tested before the wait, so a game that is already ready costs no frame here.
    while (!GameManager::readyForThisState("Main"))
        co_await engine::nextFrame();
    // A missing shop or offer skips setInfo, which leaves the widgets as they were.
    if (const ShopDatabase* shop = GameDatabase::Instance().getShop(nameShop)) {
        if (const ShopItemInfo* row = shop->getInfoItem(itemName)) setInfo(*row);
    }
    // Has to follow setInfo, because it looks at the item in `_info`.
    checkBlockAds();
}

void BaseItemShop::checkBlockAds() {
    if (_info.itemSell == nullptr || _info.itemSell->itemID != shopbuy::kBlockAdsItem) return;
    if (GameManager::loadSetting<int>(shopbuy::kBlockAdsKey, 0) > 0) disableButton();
}

void BaseItemShop::disableButton() {
    if (engine::Button* button = buttonBuy.get()) button->setInteractable(false);
}

void BaseItemShop::buySelfWayOne() {
    GameManager* game = GameManager::Instance();
    const BaseItemGame* sold = _info.itemSell;
    if (game == nullptr || sold == nullptr) return;
    // Held in a local because `way` refers into it until the end of the method.
    const std::vector<PaymentWay> ways = _info.getCurrentPrice();
    if (ways.empty()) return;
    const PaymentWay& way = ways.front();
    // The store may answer after this button is gone. The claim needs only the manager and `sold`;
    // the link is tested before the button is touched.
    engine::Ref<BaseItemShop> self(this);
    for (const ItemWithQuantity& line : way.exchangeItems) {
        // The first store or advertisement line decides the whole purchase. With a currency line
        // followed by a store line, the loop passes the currency, asks the store and returns, so
        // no currency is taken.
        if (line.IAP()) {
            game->RequestInappForItem(shopbuy::productIdOf(sold), [self, sold](bool bought) {
                GameManager* manager = GameManager::Instance();
                if (!bought || manager == nullptr) return;
                shopbuy::showBuySuccess(manager->claimItem(sold, "1", 0.0f, 0));
                if (self && sold->itemID == shopbuy::kBlockAdsItem) self->disableButton();
            });
            return;
        }
        if (line.WATCH_ADS()) {
            game->WatchRewardADS(shopbuy::productIdOf(sold), [sold](bool watched) {
                GameManager* manager = GameManager::Instance();
                if (!watched || manager == nullptr) return;
                shopbuy::showBuySuccess(manager->claimItem(sold, "1", 0.0f, 0));
            });
            return;
        }
    }
    // Reached only when no line is a store product or an advertisement. The empty second argument
    // stands where a layer passes its discount function; a false result ends the purchase before
    // anything is given.
    if (!shopbuy::payCurrencies(way, {})) return;
    game->claimItem(sold, "1", 0.0f, 0);
}

}  // namespace Mub
