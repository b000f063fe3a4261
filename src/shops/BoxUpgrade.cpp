/*
 * Sells upgrades, where a purchase raises an item's level by one rather than adding to a stack.
 * Opening the dialog starts a routine that waits until the game manager is ready for the "Main"
 * state and then lists the rows. A first-way purchase of an item at its limit is stopped here, and
 * any other goes on to BaseLayerShop; claimItem() gives the level and lists the rows again.
 */
#include "shops/BoxUpgrade.hpp"

#include "audio/SoundManager.hpp"
#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/ScrollView.hpp"
#include "progression/HUDManager.hpp"
#include "shops/ShopPurchase.hpp"
#include "shops/ShopText.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

void BoxUpgrade::show() {
    if (engine::Label* ribbon = title.get()) ribbon->setText(shoptext::text("upgrade.title"));
    if (KepaEngine::Tools::UIElement* element = container.get()) {
        element->show();
    } else {
        gameObject().setActive(true);
    }
    if (engine::ScrollView* scroll = _scrollView.get()) scroll->resetPosition();
    // A routine left from an earlier opening is stopped first, so two never wait to reload the
    // same list. If the object is still inactive after opening, for example under a hidden parent,
    // no routine is started.
    stopRoutine(checkStateRoutine);
    if (gameObject().activeInHierarchy()) checkStateRoutine = startRoutine(waitThenReload());
}

engine::Routine BoxUpgrade::waitThenReload() {
    while (!GameManager::readyForThisState("Main"))
        co_await engine::nextFrame();
    reload();
}

void BoxUpgrade::buyWayOne(const std::any& data) {
    const auto* record = std::any_cast<ShopItemInfo>(&data);
    GameManager* game = GameManager::Instance();
    // The limit is tested before the base class sees the purchase. If the offer, its item or the
    // game manager is missing there is no level to compare, and the call is passed on unchanged.
    if (record != nullptr && record->itemSell != nullptr && game != nullptr &&
        !ItemUpgradeUI::canUpgrade(*record, game->getLevelItem(record->itemSell->itemID))) {
        engine::log().warn("upgrade {} is at its limit {}: not bought", record->itemSell->itemID,
                           record->limitUpgrade);
        return;
    }
    BaseLayerShop::buyWayOne(data);
}

void BoxUpgrade::claimItem(const BaseItemGame* item, float bonus) {
    (void)bonus;
    if (auto* sound = KepaEngine::Audio::SoundManager::Instance()) {
        sound->vib();
        sound->PlaySound(shopbuy::kBuySound);
    }
    GameManager* game = GameManager::Instance();
    if (game != nullptr && item != nullptr) {
        if (BaseItemGameInstanced* owned = game->Database().getItem(item->itemID)) {
            // The quantity only marks the upgrade as owned, while the level does the counting.
            // From quantity 0 and level 0 a purchase gives 1 and 1; the next one leaves the
            // quantity at 1 and makes the level 2.
            if (owned->QuantityBig() <= 0) owned->addQuantity(std::string("1"), true);
            owned->CurrentLevel(owned->CurrentLevel() + 1);
            // A level the record keeps itself (not one per zone) is saved with the inventory.
            GameManager::markDirty(GameManager::kInventoryFile);
        }
    }
    reload();
}

namespace {

constexpr engine::Vec2 kUpgradeFrameSize{1000.0f, 1220.0f};
// The list's window inside the card, under the ribbon.
constexpr engine::Vec2 kUpgradeWindowSize{940.0f, 1000.0f};
constexpr float kUpgradeWindowY = -40.0f;
// Four rows take 980 of the window's 1000 units, so a fifth has to be scrolled to.
constexpr float kUpgradeRowPitch = 245.0f;
constexpr int kUpgradePanelDepth = 68;

}  // namespace

BoxUpgrade* buildBoxUpgrade(engine::SceneObject& ui) {
    engine::Templates& templates = ui.engine().templates();
    if (!templates.has(BoxUpgrade::kRowTemplate)) {
        templates.add(BoxUpgrade::kRowTemplate,
                      [](engine::SceneObject& row) { buildItemUpgradeUI(row); });
    }

    kit::DialogFrame frame = kit::buildDialogFrame(
        ui, "BoxUpgrade", kUpgradePanelDepth, kUpgradeFrameSize, shoptext::text("upgrade.title"));
    auto* box = frame.root->addComponent<BoxUpgrade>();
    box->nameShop = BoxUpgrade::kShopName;
    box->container = frame.element;
    box->title = frame.title;
    box->templateItem = BoxUpgrade::kRowTemplate;

    // The list scrolls, should the catalogue ever offer more rows than its window holds.
    const kit::ScrollList list =
        kit::addScrollList(*frame.frame, {0.0f, kUpgradeWindowY}, kUpgradeWindowSize,
                           kUpgradeRowPitch, kUpgradePanelDepth + 1);
    box->_scrollView = list.scroll;
    box->AttachMent(list.rows);

    // Without a HUD the dialog is still built and returned. The link is set before the buttons are
    // refreshed, so the refresh already finds it.
    if (auto* hud = ui.engine().findObjectOfType<HUDManager>(true)) {
        hud->boxUpgrade = frame.element;
        hud->refreshDialogButtons();
    }
    return box;
}

}  // namespace Mub
