// The common shop on a running game with the shipped catalogue: its stacked layers, the jump
// to the coin or crystal layer (also when asked for before the layers have listed), the
// crystal bonus, buying in each way, the no-ads button and the HUD's buttons into it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/render/Rect.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/services/TestStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/UiBounds.hpp"
#include "engine/ui/UiSystem.hpp"
#include "progression/HUDManager.hpp"
#include "shops/BoxShopCommon.hpp"
#include "shops/LayerShops.hpp"
#include "shops/PackageItemShop.hpp"
#include "support/RunningGame.hpp"
#include "ui/UIElement.hpp"

namespace {

using Mub::BoxShopCommon;
using Mub::GameManager;

// Each test calls build(), which waits until the game reports "Main" ready, then opens the shop
// and runs frames before looking at it, because listing and jumping take place during frames and
// not inside the call. Positions are read from the world bounds of the layers, and purchases are
// driven through the rows' own onExecute or buySelfWayOne. The outcome of a store purchase or
// advertisement is planned on the fake service before the purchase starts. Item amounts, saved
// settings and the planned outcomes are the shared state, so a test sets them right before the
// step that depends on them.
class ShopCommonTest : public mubtest::RunningGame {
  protected:
    // Strings and store products are loaded before any shop is built, so the texts the tests
    // compare, such as "+10% Bonus" and "$0.99", come from the project's content folder.
    ShopCommonTest() {
        auto& strings = engine().extension<engine::Localization>();
        strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
        strings.setLanguage("en");
        engine::UiSystem::of(engine());
        engine::TestStore::of(engine()).loadProducts(std::filesystem::path(MUB_SOURCE_DIR) /
                                                     "content" / "store" / "products.json");
        ui = engine().activeScene().createObject("UI");
        ui->addComponent<engine::Panel>()->setDepth(0);
    }

    // The HUD has to be asked for here: hud stays null after a plain build().
    void build(bool withHud = false) {
        if (withHud) hud = Mub::buildHud(*ui);
        box = Mub::buildBoxShopCommon(*ui);
        waitForMain();
    }
    // Gives up after 600 frames instead of hanging when the game never becomes ready.
    void waitForMain() {
        for (int i = 0; i < 600 && !GameManager::readyForThisState("Main"); ++i)
            frame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    // Reaches an exact amount by taking away all that is held and then adding the wanted amount,
    // so the result does not depend on what the save or an earlier purchase left.
    void setOwned(const std::string& id, const std::string& amount) {
        Mub::BaseItemGameInstanced& owned = record(id);
        owned.addQuantity(-owned.QuantityBig(), false);
        owned.addQuantity(amount, false);
    }
    template <class T>
    T& layer() {
        T* found = box->gameObject().getComponentInChildren<T>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // The row of `layer` selling `itemID`.
    template <class T>
    Mub::SimpleItemShop* row(const std::string& itemID) {
        // Searches only the layer's active rows, so a shop must have been shown and given frames
        // to list before a row can be found.
        for (Mub::SimpleItemShop* entry : layer<T>().getActiveItems()) {
            if (entry->_info.itemSell != nullptr && entry->_info.itemSell->itemID == itemID)
                return entry;
        }
        ADD_FAILURE() << "no row sells " << itemID;
        return nullptr;
    }
    // How far the top of `shop`'s layer lies below the window's top edge.
    float belowWindowTop(const std::string& shop) {
        engine::SceneObject* target = box->layer(shop)->getContainer();
        // World y grows upwards, so a layer further down gives a larger positive number and 0
        // means that its top is flush with the window's top.
        return box->windowTop->worldPosition().y - engine::widgetBounds(*target)->top();
    }
    bool open() const { return box->gameObject().activeInHierarchy(); }

    engine::SceneObject* ui = nullptr;
    Mub::HUDManager* hud = nullptr;
    BoxShopCommon* box = nullptr;
};

TEST_F(ShopCommonTest, OpensPlainOrOnTheCoinOrCrystalLayer) {
    build();
    box->show();
    // Ninety frames leave time for the layers to list and for the view to settle before positions
    // are measured.
    frames(90);
    EXPECT_TRUE(box->reposition);
    EXPECT_NEAR(belowWindowTop(BoxShopCommon::kShopBooster), 0.0f, 1.0f);

    // The layers stand one under the other without overlapping.
    const auto booster =
        engine::widgetBounds(*box->layer(BoxShopCommon::kShopBooster)->getContainer());
    const auto gold = engine::widgetBounds(*box->layer(BoxShopCommon::kShopGold)->getContainer());
    const auto crystal =
        engine::widgetBounds(*box->layer(BoxShopCommon::kShopCrystal)->getContainer());
    // A layer's bottom may touch the top of the next one, hence "greater or equal"; the order
    // checked is booster, gold, crystal from top to bottom.
    EXPECT_GE(booster->bottom(), gold->top());
    EXPECT_GE(gold->bottom(), crystal->top());

    box->showBoxGold();
    frames(90);
    EXPECT_NEAR(belowWindowTop(BoxShopCommon::kShopGold), 0.0f, 2.0f);
    // planGoShop holds a jump only while it is pending, so it must be empty once the gold layer
    // has been reached.
    EXPECT_TRUE(box->planGoShop.empty());
}

TEST_F(ShopCommonTest, AJumpAskedForBeforeTheLayersListedHappensOnceTheyHave) {
    build();
    // The layers cannot list before the game is ready.
    GameManager::addDirtyState("Main");
    box->showBoxGold();
    frames(5);
    EXPECT_FALSE(box->reposition);
    // The wanted layer is remembered by name while reposition is still false, and the jump follows
    // once the mark is removed.
    EXPECT_EQ(box->planGoShop, BoxShopCommon::kShopGold);
    GameManager::removeDirtyState("Main");
    frames(90);
    EXPECT_TRUE(box->reposition);
    EXPECT_TRUE(box->planGoShop.empty());
    EXPECT_NEAR(belowWindowTop(BoxShopCommon::kShopGold), 0.0f, 2.0f);
}

TEST_F(ShopCommonTest, ClosingBeforeTheLayersListedForgetsTheJump) {
    build();
    GameManager::addDirtyState("Main");
    box->showBoxCrystal();
    frames(5);
    EXPECT_EQ(box->planGoShop, BoxShopCommon::kShopCrystal);
    // Closing must drop the pending jump; otherwise the plain show() below would land on the
    // crystal layer instead of the booster layer at the top.
    box->container->closeActive(true);
    EXPECT_TRUE(box->planGoShop.empty());
    GameManager::removeDirtyState("Main");
    box->show();
    frames(90);
    EXPECT_TRUE(box->reposition);
    EXPECT_NEAR(belowWindowTop(BoxShopCommon::kShopBooster), 0.0f, 1.0f);
}

TEST_F(ShopCommonTest, TheCrystalBonusShowsOnEveryCrystalRowAndIsGiven) {
    struct Case {
        float bonus;
        bool badge;
        const char* badgeText;
        const char* shown;
        const char* given;
    };
    build();
    // The pack holds 60 crystals: a bonus of 0.1 gives 60 * 1.1 = 66 and 0.25 gives 60 * 1.25 =
    // 75, while 0 hides the badge and leaves 60.
    for (const Case& c :
         {Case{0.1f, true, "+10% Bonus", "66", "66"}, Case{0.0f, false, "", "60", "60"},
          Case{0.25f, true, "+25% Bonus", "75", "75"}}) {
        // The setting is saved before the shop is closed and reopened, so the rows are filled with
        // the new bonus in each round.
        GameManager::saveSetting("BonusCrystal", c.bonus);
        box->container->closeActive(true);
        box->showBoxCrystal();
        frames(3);
        auto* small =
            dynamic_cast<Mub::PackageItemShop*>(row<Mub::LayerShopCrystal>("CrystalPackSmall"));
        // The cast gives null for a missing row as well as for a row of another type, and the
        // lines below need the bonus label of a PackageItemShop.
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->bonuslabel->gameObject().activeSelf(), c.badge) << c.bonus;
        if (c.badge) {
            EXPECT_EQ(small->bonuslabel->text(), c.badgeText);
        }
        EXPECT_EQ(small->childContents[0]->text(), c.shown) << c.bonus;
        EXPECT_EQ(small->exchanges[0].price->text(), "$0.99");
        // The coin layer has no bonus.
        EXPECT_FALSE(row<Mub::LayerShopGold>("GoldPackSmall")->bonuslabel);

        // Starting from zero makes the amount held afterwards exactly what this purchase gave,
        // without crystals from the round before.
        setOwned("Crystal", "0");
        engine::TestStore::of(engine()).planNext(true);
        small->onExecute(0);
        frames(3);
        EXPECT_EQ(owned("Crystal"), c.given) << c.bonus;
    }
}

TEST_F(ShopCommonTest, BoostersAreBoughtWithCrystalsOrAnAdvertisement) {
    build();
    box->show();
    frames(3);
    // The boost costs 30 crystals: 29 is one short and must stay untouched, while 31 leaves 1.
    setOwned("Crystal", "29");
    row<Mub::LayerShopBooster>("BoostIncome1h")->onExecute(0);
    EXPECT_EQ(owned("Crystal"), "29");
    EXPECT_EQ(game().getFactorIncome().value, 1.0f);

    setOwned("Crystal", "31");
    row<Mub::LayerShopBooster>("BoostIncome1h")->onExecute(0);
    frames(2);
    EXPECT_EQ(owned("Crystal"), "1");
    EXPECT_EQ(game().getFactorIncome().value, 2.0f);

    // An advertisement skipped gives nothing; one watched to the end gives the boost.
    engine::HouseAdPlayer& ads = engine::HouseAdPlayer::of(engine());
    ads.setLoaded(true);
    // The number of running timers is noted first, so that a boost started by the skipped
    // advertisement would show as an extra one.
    const std::size_t timers = database().timeRestore.size();
    ads.planNext(false);
    row<Mub::LayerShopBooster>("BoostIncomeRandom")->onExecute(0);
    frames(5);
    EXPECT_EQ(database().timeRestore.size(), timers);
    // The advertisement is marked as loaded again before the second attempt, and its outcome is
    // planned anew.
    ads.setLoaded(true);
    ads.planNext(true);
    row<Mub::LayerShopBooster>("BoostIncomeRandom")->onExecute(0);
    frames(5);
    EXPECT_EQ(owned("Crystal"), "1");
    // Already doubled: the lucky boost quadruples the income for a moment.
    EXPECT_EQ(game().getFactorIncome().value, 4.0f);
}

TEST_F(ShopCommonTest, TheNoAdsButtonSwitchesOffOnceAdvertisementsAreBlocked) {
    build();
    box->show();
    frames(3);
    Mub::SimpleItemShop* noAds = nullptr;
    for (Mub::SimpleItemShop* entry :
         box->gameObject().getComponentsInChildren<Mub::SimpleItemShop>(true)) {
        // The independence flag tells the button that loads its own offer from the rows listed by
        // the layers.
        if (entry->independence) noAds = entry;
    }
    ASSERT_NE(noAds, nullptr);
    ASSERT_NE(noAds->_info.itemSell, nullptr);
    EXPECT_EQ(noAds->_info.itemSell->itemID, "BlockADS");
    EXPECT_EQ(noAds->exchanges[0].price->text(), "$2.99");
    EXPECT_TRUE(noAds->buttonBuy->interactable());

    engine::TestStore& store = engine::TestStore::of(engine());
    // A refused purchase must neither save the BlockADS setting nor switch the button off, so the
    // player can try again.
    store.planNext(false);
    noAds->buySelfWayOne();
    frames(3);
    EXPECT_EQ(GameManager::loadSetting<int>("BlockADS", 0), 0);
    EXPECT_TRUE(noAds->buttonBuy->interactable());

    store.planNext(true);
    noAds->buySelfWayOne();
    frames(3);
    EXPECT_EQ(GameManager::loadSetting<int>("BlockADS", 0), 1);
    EXPECT_FALSE(noAds->buttonBuy->interactable());

    // Any hold on advertisements (a VIP) switches it off when it loads.
    box->container->closeActive(true);
    // The button is switched on by hand so that only the check made on loading can switch it off
    // again.
    noAds->buttonBuy->setInteractable(true);
    box->show();
    frames(3);
    EXPECT_FALSE(noAds->buttonBuy->interactable());
}

TEST_F(ShopCommonTest, TheHudOpensTheShopOnTheRightLayer) {
    build(true);
    frames(3);
    for (engine::SceneObject* button :
         {hud->btnShopGold.get(), hud->btnShopCrystal.get(), hud->btnShopBooster.get()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->activeInHierarchy()) << button->name();
    }
    // Being short of coins leads to the gold layer, chosen from the item passed in.
    hud->showBoxNotEnough(Mub::GameDatabase::Instance().getItemInventory("Coin"));
    frames(90);
    EXPECT_TRUE(open());
    EXPECT_NEAR(belowWindowTop(BoxShopCommon::kShopGold), 0.0f, 2.0f);
    box->container->closeActive(true);

    hud->showBoxShopCrystal();
    frames(90);
    EXPECT_TRUE(open());
    // The crystal layer only has to come within 400 units of the window's top, a looser bound than
    // the 1 or 2 units used for the other layers.
    EXPECT_LT(belowWindowTop(BoxShopCommon::kShopCrystal), 400.0f);
    box->container->closeActive(true);

    hud->showBoxShopBooster();
    frames(90);
    EXPECT_NEAR(belowWindowTop(BoxShopCommon::kShopBooster), 0.0f, 1.0f);
}

}  // namespace
