/*
 * Builds a creature shop row, fills it from an offer and keeps its advertisement button above the
 * rest of the list. The builder creates the widgets and stores weak links to them in the entry;
 * setInfo then writes through those links, matching price labels and currency pictures to payment
 * ways by index. A press goes back out through onExecute with the number of the payment way.
 * Showing the advertisement button starts a routine that waits for the panels to take up its
 * widgets and then raises their depths.
 */
#include "shops/ItemShopUI.hpp"

#include <algorithm>
#include <string>

#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "economy/objExtend.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Widget.hpp"
#include "shops/BoxShopCreature.hpp"
#include "shops/ShopText.hpp"
#include "ui/UiToolkitExtension.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

using KepaEngine::Tools::objExtend;

namespace {

// Points `sprite` at the "Default" picture of `item` (nothing for none).
void showPicture(engine::Sprite* sprite, const BaseItemGame* item) {
    if (sprite == nullptr) return;
    const auto* picture = item != nullptr ? item->getSpriteInfoForState("Default") : nullptr;
    // An item without a "Default" picture sets an empty name, so a reused row does not keep the
    // picture of its former offer.
    sprite->setSpriteName(picture != nullptr ? picture->Icon.address() : std::string());
}

// Writes through a weak link; a label that is not linked or no longer exists is passed over.
void setText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get()) l->setText(text);
}

}  // namespace

// Picture and name are written before the creature check, so an offer that fails it still has
// both. Everything below the check needs the creature's own data.
void ItemShopUI::setInfo(const ShopItemInfo& pInfo) {
    BaseItem::setInfo(pInfo);
    GameManager* game = GameManager::Instance();
    // Without a game manager the row still works: income is read for "Zone1", and all purchase
    // counts stay at 0.
    const std::string zone = game != nullptr ? game->ZoneChoosed() : std::string("Zone1");

    if (engine::Sprite* picture = icon.get()) {
        showPicture(picture, pInfo.itemSell);
        // The fit comes after the new picture is set, so that it is worked out for that picture
        // and not for the one before.
        KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(picture, iconSize);
    }
    setText(namelbl, pInfo.LabelName());

    // The cast gives null both for an offer that sells nothing and for an item of another kind, so
    // one branch handles the two.
    const auto* creature = dynamic_cast<const CreatureItem*>(pInfo.itemSell);
    if (creature == nullptr) {
        engine::log().error("creature shop row sells {}, which is no creature",
                            pInfo.itemSell != nullptr ? pInfo.itemSell->itemID : "nothing");
        // The figures are blanked because the row may have shown a creature before, whose income
        // and prices would otherwise stay.
        setText(infoGold, "");
        setText(numberBought, "");
        for (const auto& label : price)
            setText(label, "");
        return;
    }

    setText(infoGold,
            shoptext::text("shop.goldPerSec", objExtend::ToKMBTA(creature->getGoldAFK(zone))));
    // This figure is the manager's count for the creature. The prices below use separate counts,
    // one per payment way.
    const int bought = game != nullptr ? game->getNumberBoughtItem(creature->itemID) : 0;
    setText(numberBought, shoptext::text("shop.bought", std::to_string(bought)));

    // Read without making the zone's counts: showing a row must not change the save.
    CreatureInfoSaved::Counts counts{0, 0};
    // The counts stay at 0 when there is no manager, no saved record of the creature or no entry
    // for the zone, which gives the price of a first purchase.
    if (game != nullptr) {
        if (const CreatureInfoSaved* info = game->Database().getCreatureInfo(creature->itemID)) {
            const auto& variants = info->boughtNumberVariants;
            if (auto it = variants.find(zone); it != variants.end()) counts = it->second;
        }
    }
    const std::vector<PaymentWay> ways = pInfo.getCurrentPrice();
    for (std::size_t k = 0; k < ways.size(); ++k) {
        // A payment way beyond the saved counts is priced as never bought. With counts {3, 1}, way
        // 0 is priced for 3 purchases and way 1 for 1.
        const int count = k < counts.size() ? counts[k] : 0;
        if (k < price.size()) {
            // The price is calculated from the count, not read from the payment way. A way without
            // a label on the row is skipped.
            setText(price[k], objExtend::ToKMBTA(BoxShopCreature::calculateCreaturePrice(
                                  static_cast<int>(k), count, creature)));
        }
        if (k < iconExchange.size() && !ways[k].exchangeItems.empty()) {
            // A currency without a picture of its own keeps the one the button was built with.
            const BaseItemGame* currency = ways[k].exchangeItems.front().item;
            const auto* picture =
                currency != nullptr ? currency->getSpriteInfoForState("Default") : nullptr;
            if (picture != nullptr && picture->Icon.hasAddress()) {
                showPicture(iconExchange[k].get(), currency);
            }
        }
    }
}

void ItemShopUI::showBtnAds(bool show) {
    engine::SceneObject* button = btnAds.get();
    if (button == nullptr) return;
    button->setActive(show);
    if (!show) return;
    // An earlier wait is stopped first, so two routines never shift the same widgets.
    stopRoutine(checkPanel);
    // The routine is started only while the row is active in the hierarchy; otherwise the button
    // is switched on at the depth it has.
    if (gameObject().activeInHierarchy()) checkPanel = startRoutine(bringAdsForward());
}

// Waits, then finds the button's lowest depth and the highest depth among the other widgets of its
// panel, and lifts the button by the difference plus one.
engine::Routine ItemShopUI::bringAdsForward() {
    // The button is brought forward only once every widget of it is drawn by a panel, or the
    // depths would be worked out against a list that is not drawn yet.
    for (int frame = 0; frame < kBringForwardFrames; ++frame) {
        // The link is read again on every pass, since the button may have been destroyed while the
        // routine was suspended.
        engine::SceneObject* button = btnAds.get();
        if (button == nullptr) co_return;
        const auto widgets = button->getComponentsInChildren<engine::Widget>(true);
        const bool drawn = std::all_of(widgets.begin(), widgets.end(), [](engine::Widget* w) {
            return engine::Panel::find(w->gameObject()) != nullptr;
        });
        // A button without widgets counts as drawn too; the empty check further down then ends the
        // routine.
        if (drawn) break;
        co_await engine::nextFrame();
    }
    engine::SceneObject* button = btnAds.get();
    if (button == nullptr) co_return;
    engine::Panel* panel = engine::Panel::find(*button);
    // When the wait ran out and there is still no panel, the button is compared with its own row
    // only.
    engine::SceneObject& list = panel != nullptr ? panel->gameObject() : gameObject();
    const auto mine = button->getComponentsInChildren<engine::Widget>(true);
    if (mine.empty()) co_return;
    int lowest = mine.front()->depth();
    for (const engine::Widget* w : mine)
        lowest = std::min(lowest, w->depth());
    // Starting one below the button's lowest depth makes the shift 0 when there are no other
    // widgets.
    int highestOther = lowest - 1;
    for (const engine::Widget* w : list.getComponentsInChildren<engine::Widget>(true)) {
        // The button's own widgets lie in the list as well. Counting them would lift the button
        // further on every call.
        if (std::find(mine.begin(), mine.end(), w) == mine.end()) {
            highestOther = std::max(highestOther, w->depth());
        }
    }
    // Shifted as one block, so the button keeps its own order (face under icon).
    const int shift = highestOther + 1 - lowest;
    // With own depths 3 and 5 and a highest other depth of 5, the shift is 5 + 1 - 3 = 3, giving 6
    // and 8. Run again, it is 5 + 1 - 6 = 0, so repeated calls do not climb.
    if (shift <= 0) co_return;
    for (engine::Widget* w : mine)
        w->setDepth(w->depth() + shift);
}

namespace {

// Adds a payment button: its face, the currency picture on the left and the price beside it.
engine::Button& addPayButton(engine::SceneObject& row, const std::string& name, engine::Vec2 at,
                             const std::string& currency, ItemShopUI& entry, int way) {
    // The press handler holds a weak link, so a press after the row is gone does nothing.
    engine::Ref<ItemShopUI> self(&entry);
    engine::Button& button = kit::addButton(row, name, "", at, {250, 96}, 3, [self, way] {
        if (self) self->onExecute(way);
    });
    engine::SceneObject& face = button.gameObject();
    engine::Sprite& coin = kit::addSprite(face, "Icon", currency, {-82, 4}, {64, 64}, 5);
    engine::Label& amount =
        kit::addCaption(face, "Price", "0", {30, 4}, {150, 64}, 44.0f, 5, false);
    // Both lists grow in the order of the calls, and setInfo reads them by payment way, so the
    // buttons must be added in the order of their `way` numbers.
    entry.price.emplace_back(&amount);
    entry.iconExchange.emplace_back(&coin);
    return button;
}

}  // namespace

ItemShopUI& buildItemShopUI(engine::SceneObject& row) {
    auto* entry = row.addComponent<ItemShopUI>();
    auto* card = row.addComponent<engine::Sprite>();
    card->setSpriteName("UI/Row");
    card->setType(engine::SpriteType::Sliced);
    card->setSize({940, 240});
    card->setDepth(2);
    // The whole row takes the finger, so a drag that starts anywhere on it scrolls the list
    // (its buttons lie above the card and still take their own presses).
    row.addComponent<engine::BoxCollider>();

    engine::Sprite& picture = kit::addSprite(row, "Icon", "", {-360, 0}, entry->iconSize, 3, false);
    entry->icon = &picture;

    engine::Label& name = kit::addLabel(row, "Name", "", {-120, 62}, {290, 60}, 44.0f, 3);
    name.setBold(true);
    name.setAlignment(engine::TextAlign::Left);
    name.setOverflow(engine::Overflow::ShrinkContent);
    // One line, shrunk to fit: a long name must not push into the income below.
    name.setWrap(false);
    entry->namelbl = &name;

    engine::Label& gold = kit::addLabel(row, "Gold", "", {-120, 2}, {290, 48}, 34.0f, 3);
    gold.setAlignment(engine::TextAlign::Left);
    gold.setOverflow(engine::Overflow::ShrinkContent);
    gold.setWrap(false);
    entry->infoGold = &gold;

    engine::Label& bought = kit::addLabel(row, "Bought", "", {-120, -56}, {290, 44}, 32.0f, 3);
    bought.setAlignment(engine::TextAlign::Left);
    bought.setColor(kit::kPale);
    bought.setOverflow(engine::Overflow::ShrinkContent);
    bought.setWrap(false);
    entry->numberBought = &bought;

    addPayButton(row, "BuyCoin", {175, 52}, "Icons/Coin", *entry, 0);
    addPayButton(row, "BuyCrystal", {175, -54}, "Icons/Crystal", *entry, 1);

    engine::Ref<ItemShopUI> self(entry);
    // This button adds nothing to `price` or `iconExchange`, so setInfo leaves it alone and its
    // picture stays fixed.
    engine::Button& ads = kit::addButton(row, "BuyAds", "", {385, 0}, {120, 200}, 3, [self] {
        if (self) self->onExecute(2);
    });
    engine::Sprite* face = ads.gameObject().getComponent<engine::Sprite>();
    if (face != nullptr) face->setSpriteName("UI/ButtonGreen");
    ads.setNormalSprite("UI/ButtonGreen");
    kit::addSprite(ads.gameObject(), "Icon", "Icons/Ads", {0, 6}, {88, 88}, 5);
    // Hidden from the start; showBtnAds switches it on where it is wanted.
    ads.gameObject().setActive(false);
    entry->btnAds = &ads.gameObject();
    return *entry;
}

}  // namespace Mub
