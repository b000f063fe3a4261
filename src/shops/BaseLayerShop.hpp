#pragma once

// BaseLayerShop<TItem> is a shop layer: it lists the visible offers of one catalogue shop as
// rows (TItem, a SimpleItemShop) and buys a row with its first payment way. The shop is found
// by `nameShop` with the chosen zone appended ("ShopGold" + "Zone2"), else by `nameShop`
// alone; a layer whose shop is missing stays empty. The rows get this layer's bonus and
// discount (getBonusForItem, getDiscountForItem; 0 in the base), so what a row shows is what
// a purchase takes and gives.
//
// Each time the layer is enabled it waits until the game is ready ("Main") and lists its
// rows again. Every row's buy button raises the row's action 0, which the layer binds to
// buyWayOne.
//
// Purchases: a store product is bought through the store and, once the store says so, the
// item is given (with the row's bonus) and shown in the "BUY SUCCESS" dialog; a watched
// advertisement likewise. Currencies are all checked before any is taken: one short shows the
// HUD's not-enough reaction for it and takes nothing. A currency purchase plays "ShopBuy",
// vibrates and gives the item without a dialog (the counters show it). Main thread only.

#include <any>
#include <string>
#include <vector>

#include "audio/SoundManager.hpp"
#include "core/GameManager.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "shops/IShop.hpp"
#include "shops/ShopPurchase.hpp"
#include "ui/BaseNormalBox.hpp"

namespace Mub {

template <class TItem>
class BaseLayerShop : public KepaEngine::Tools::BaseNormalBox<TItem, ShopItemInfo>, public IShop {
  public:
    using Base = KepaEngine::Tools::BaseNormalBox<TItem, ShopItemInfo>;

    // Name of the catalogue shop this layer lists; also its shopID().
    std::string nameShop;
    // Set by the concrete layers after their first listing.
    bool _isInitDone = false;
    // The running wait-then-reload routine.
    engine::RoutineHandle checkStateRoutine;
    // What the common dialog scrolls to; the layer's own object when unset.
    engine::Ref<engine::SceneObject> container;

    engine::SceneObject* getContainer() override {
        engine::SceneObject* held = container.get();
        return held != nullptr ? held : &this->gameObject();
    }
    std::string shopID() const override { return nameShop; }
    bool isInitDone() const override { return _isInitDone; }

    // Returns the discount fraction of line `exchangeIndex` of payment way `paymentWay` of
    // `item`; 0 in the base.
    virtual float getDiscountForItem(const ShopItemInfo& item, int paymentWay, int exchangeIndex) {
        (void)item;
        (void)paymentWay;
        (void)exchangeIndex;
        return 0.0f;
    }
    // Returns the bonus fraction on what `item` gives; 0 in the base.
    virtual float getBonusForItem(const ShopItemInfo& item) {
        (void)item;
        return 0.0f;
    }

    // Lists the visible offers of the layer's shop, in catalogue order, with this layer's
    // bonus and discount; a layer whose shop is in the catalogue under neither name lists
    // nothing.
    virtual void reload() {
        bindActions();
        GameManager* game = GameManager::Instance();
        const std::string zone = game != nullptr ? game->ZoneChoosed() : std::string("Zone1");
        const ShopDatabase* shop = shopbuy::findShop(nameShop, zone);
        if (shop == nullptr) {
            this->executeInfos({});
            return;
        }
        engine::Ref<BaseLayerShop> self(this);
        std::vector<ShopItemInfo> rows;
        for (const ShopItemInfo& offer : shop->items) {
            if (!offer.IsVisibleItem()) continue;
            ShopItemInfo row = offer;
            row.bonusForItem = [self](const ShopItemInfo& item) {
                return self ? self->getBonusForItem(item) : 0.0f;
            };
            row.discountEvent = [self](const ShopItemInfo& item, int way, int index) {
                return self ? self->getDiscountForItem(item, way, index) : 0.0f;
            };
            rows.push_back(std::move(row));
        }
        // Every listing hands the rows the layer's actions again; without this each one would
        // leave another copy of them on every row.
        for (const engine::Ref<TItem>& item : this->items) {
            if (TItem* entry = item.get()) entry->_onData.clear();
        }
        this->executeInfos(rows);
    }

    // Buys the row's offer (`data` holds its ShopItemInfo; anything else is ignored) with its
    // first payment way; see the class comment.
    virtual void buyWayOne(const std::any& data) {
        const auto* record = std::any_cast<ShopItemInfo>(&data);
        GameManager* game = GameManager::Instance();
        if (record == nullptr || record->itemSell == nullptr || game == nullptr) {
            engine::log().error("shop {}: a purchase came without its offer", nameShop);
            return;
        }
        const std::vector<PaymentWay> ways = record->getCurrentPrice();
        if (ways.empty()) return;
        const PaymentWay& way = ways.front();
        const BaseItemGame* sold = record->itemSell;
        const float bonus = getBonusForItem(*record);
        for (const ItemWithQuantity& line : way.exchangeItems) {
            if (line.IAP()) {
                game->RequestInappForItem(shopbuy::productIdOf(sold), [sold, bonus](bool bought) {
                    GameManager* manager = GameManager::Instance();
                    if (!bought || manager == nullptr) return;
                    shopbuy::showBuySuccess(manager->claimItem(sold, "1", bonus, 0));
                });
                return;
            }
            if (line.WATCH_ADS()) {
                game->WatchRewardADS(shopbuy::productIdOf(sold), [sold, bonus](bool watched) {
                    GameManager* manager = GameManager::Instance();
                    if (!watched || manager == nullptr) return;
                    shopbuy::showBuySuccess(manager->claimItem(sold, "1", bonus, 0));
                });
                return;
            }
        }
        const ShopItemInfo offer = *record;
        const bool paid = shopbuy::payCurrencies(way, [this, &offer](int index) {
            return shopbuy::percentAfterDiscount(getDiscountForItem(offer, 0, index));
        });
        if (paid) claimItem(sold, bonus);
    }

    // Gives one `item` raised by `bonus` after a currency purchase: vibrates, plays "ShopBuy".
    virtual void claimItem(const BaseItemGame* item, float bonus) {
        if (auto* sound = KepaEngine::Audio::SoundManager::Instance()) {
            sound->vib();
            sound->PlaySound(shopbuy::kBuySound);
        }
        if (GameManager* game = GameManager::Instance()) game->claimItem(item, "1", bonus, 0);
    }

  protected:
    BaseLayerShop() = default;

    void onEnable() override {
        this->stopRoutine(checkStateRoutine);
        checkStateRoutine = this->startRoutine(checkState());
    }
    void onDisable() override { this->stopRoutine(checkStateRoutine); }

    // Binds action 0 of every row to buyWayOne, once.
    void bindActions() {
        if (!this->actionWithData.empty()) return;
        engine::Ref<BaseLayerShop> self(this);
        KepaEngine::Tools::EventOnDataItem buy;
        buy.AddListener([self](const std::any& data) {
            if (self) self->buyWayOne(data);
        });
        this->actionWithData.push_back(std::move(buy));
    }

  private:
    engine::Routine checkState() {
        while (!GameManager::readyForThisState("Main"))
            co_await engine::nextFrame();
        reload();
    }
};

}  // namespace Mub
